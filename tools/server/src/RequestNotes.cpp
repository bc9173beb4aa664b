/*
 * Keeps a per-thread pointer to the live collector, so add() reaches it from any code on that
 * thread without being handed the object.
 */
#include "RequestNotes.h"

namespace server {

namespace {

thread_local RequestNotes* current = nullptr;

}  // namespace

RequestNotes::RequestNotes() : previous_(current) {
    current = this;
}

RequestNotes::~RequestNotes() {
    current = previous_;
}

bool RequestNotes::add(const std::string& note) {
    if (!current) return false;
    std::string& text = current->text_;
    if (!text.empty()) text += "; ";
    text += note;
    return true;
}

}  // namespace server
