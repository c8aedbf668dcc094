// The class factory of the model's stored records: the customer file's stream
// asks it for every class identifier its own factory does not know.
#pragma once

#include "kursvang/foundation/strm_dsk_obj.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kursvang {

using ModelLoader = std::function<std::unique_ptr<TObjStrmBase>(std::uint16_t id, TStrmDskObj& strm)>;

// The object of a model class identifier loaded from the stream (business
// objects and lists, the records of this target and the older records), or
// the answer of the loaders registered with RegisterModelLoader; nullptr for
// an identifier no one knows.
std::unique_ptr<TObjStrmBase> CreateModelObjById(std::uint16_t id, TStrmDskObj& strm);

// Adds a loader for further model classes (the securities and the customer).
void RegisterModelLoader(ModelLoader loader);

// A stream whose factory knows the model's classes.
class TModelStrmDskObj : public TStrmDskObj {
public:
    std::unique_ptr<TObjStrmBase> CreateObjById(std::uint16_t id) override;
};

} // namespace kursvang
