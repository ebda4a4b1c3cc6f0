// SPDX-License-Identifier: BSD-3-Clause
// Everything a host needs: the command base, every command family and the model they edit.
#ifndef MARL_MARL_H
#define MARL_MARL_H

#include <marl/command/command.h>
#include <marl/blocks/fixed_block_commands.h>
#include <marl/gaps/gap_change_data.h>
#include <marl/gaps/gap_commands.h>
#include <marl/gaps/gap_processor.h>
#include <marl/model/alignment.h>
#include <marl/model/attr_base.h>
#include <marl/model/feature.h>
#include <marl/model/fixed_block.h>
#include <marl/model/genetic_code.h>
#include <marl/model/residue.h>
#include <marl/model/selection.h>
#include <marl/model/seq_align.h>
#include <marl/model/sequence.h>
#include <marl/model/signal.h>
#include <marl/model/types.h>
#include <marl/sequence/feature_commands.h>
#include <marl/sequence/reference_commands.h>
#include <marl/sequence/sequence_property_commands.h>
#include <marl/sequence/sequence_strand_commands.h>
#include <marl/util/compare_no_case.h>
#include <marl/residues/column_strand_commands.h>
#include <marl/blocks/chain_break_commands.h>
#include <marl/blocks/block_sliding_commands.h>
#include <marl/blocks/slide_block_data.h>
#include <marl/alignment/alignment_attribute_commands.h>
#include <marl/residues/residue_insertion_commands.h>
#include <marl/residues/selection_deletion_commands.h>
#include <marl/alignment/sequence_membership_commands.h>
#include <marl/alignment/alignment_merge_commands.h>

#endif
