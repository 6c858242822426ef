/*
 * Writes one info line to the log and opens no page.
 */
#include "store/store_entrance.h"

#include "platform/core/log.h"

namespace Kestrel {

void StoreEntrance::OpenStore() {
    gridlock::Log::info("[Store]: The store is not part of this build yet");
}

}  // namespace Kestrel
