#pragma once

// A kind of block. The task holds one and never branches on it.
enum class BlockType {
  ReactionTimeBlock,
  ForcedResponseBlock,
  CriterionAssessmentBlock,
};
