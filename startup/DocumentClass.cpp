/*
 * Constructs the task in its container, then dispatches ADDED_TO_STAGE to itself.
 */
#include "DocumentClass.h"

DocumentClass::DocumentClass(fl::DisplayObjectContainer& current) : Main(current) {
  fl::Event addedToStage(fl::Event::ADDED_TO_STAGE, false, false);
  dispatchEvent(addedToStage);
}
