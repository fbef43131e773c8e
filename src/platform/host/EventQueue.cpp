/*
 * Appends pushed events in push order, then empties the queue.
 */
#include "platform/host/EventQueue.h"

void EventQueue::Poll(std::vector<PlatformEvent>& out) {
    out.insert(out.end(), pending.begin(), pending.end());
    pending.clear();
}
