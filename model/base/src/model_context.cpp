#include "kursvang/model/model_context.h"

#include <atomic>

namespace kursvang {
namespace {

ModelContext& defaultContext() {
    static ModelContext context;
    return context;
}

std::atomic<ModelContext*> installed{nullptr};

template <typename Range>
bool pathContains(const Range& texts) {
    const std::string path = CurrentModelContext().KundeFilNavn();
    if (path.empty()) {
        return false;
    }
    for (const auto& t : texts) {
        if (!std::string_view(t).empty() && path.find(t) != std::string::npos) {
            return true;
        }
    }
    return false;
}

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

ScopedModelContext::~ScopedModelContext() {
    SetModelContext(previous_);
}

void ScriptedModelContext::AddCalcError(const std::string& line) {
    std::lock_guard lock(mutex_);
    calcErrors.push_back(line);
}

bool CurrentFileNameContains(std::initializer_list<std::string_view> texts) {
    return pathContains(texts);
}
bool CurrentFileNameContains(const std::vector<std::string>& texts) {
    return pathContains(texts);
}

} // namespace kursvang
