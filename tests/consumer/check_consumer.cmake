# SPDX-License-Identifier: BSD-3-Clause
# Builds and runs the consumer host, either against an install of the project made here
# (MODE=find_package) or by adding the source tree (MODE=add_subdirectory).
file(REMOVE_RECURSE ${WORK})
set(flags "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
if(SANITIZE)
  set(flags "-DCMAKE_CXX_FLAGS=${CXX_FLAGS} -fsanitize=address,undefined"
            "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
endif()

if(MODE STREQUAL "find_package")
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BUILD} --prefix ${WORK}/prefix
                  RESULT_VARIABLE result)
  if(result)
    message(FATAL_ERROR "install failed")
  endif()
  set(source_args -DCMAKE_PREFIX_PATH=${WORK}/prefix)
else()
  set(source_args -DMARL_SOURCE_DIR=${PROJECT_SOURCE})
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE}/tests/consumer -B ${WORK}/build -G ${GENERATOR}
                        -DCMAKE_BUILD_TYPE=Debug ${source_args} ${flags}
                RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "configuring the consumer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "building the consumer failed")
endif()
execute_process(COMMAND ${WORK}/build/consumer RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "the consumer failed")
endif()
