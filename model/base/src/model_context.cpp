/*
 * Keeps one process-wide pointer to the installed context and answers with a default context while
 * it is null.
 */
#include "kursvang/model/model_context.h"

#include <atomic>

namespace kursvang {
namespace {

ModelContext& defaultContext() {
    static ModelContext context;
    return context;
}

// Atomic for the pointer only; an installed context must outlive its use.
std::atomic<ModelContext*> installed{nullptr};

} // namespace

ModelContext& CurrentModelContext() {
    ModelContext* c = installed.load();
    return c != nullptr ? *c : defaultContext();
}

void SetModelContext(ModelContext* context) {
    installed.store(context);
}

ScopedModelContext::ScopedModelContext(ModelContext& context)
    : previous_(installed.load()) {
    SetModelContext(&context);
}

// Nested scopes must end in reverse order, or an older context returns.
ScopedModelContext::~ScopedModelContext() {
    SetModelContext(previous_);
}

void ScriptedModelContext::AddCalcError(const std::string& line) {
    std::lock_guard lock(mutex_);
    calcErrors.push_back(line);
}

} // namespace kursvang
