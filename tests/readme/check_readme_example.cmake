# SPDX-License-Identifier: BSD-3-Clause
# Compiles the README's first C++ block as it stands, against the source tree's headers, so
# that the example a host copies first keeps compiling.
file(READ ${README} text)
string(FIND "${text}" "```cpp\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "the README has no C++ block")
endif()
math(EXPR start "${start} + 7")
string(SUBSTRING "${text}" ${start} -1 rest)
string(FIND "${rest}" "```" end)
string(SUBSTRING "${rest}" 0 ${end} code)
file(MAKE_DIRECTORY ${WORK})
set(boost_flags)
foreach(dir IN LISTS BOOST_DIR)
  list(APPEND boost_flags -isystem ${dir})
endforeach()
file(WRITE ${WORK}/readme_example.cpp "${code}")
execute_process(COMMAND ${CXX} -std=c++17 -Wall -Wextra -Wpedantic -Werror -I${INCLUDE_DIR} ${boost_flags}
                        -c ${WORK}/readme_example.cpp -o ${WORK}/readme_example.o
                RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "the README's first example does not compile")
endif()
