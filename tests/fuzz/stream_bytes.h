#pragma once
// The bytes an object's Save writes into a stream of its own, and the object
// read back from them: a reader's result must read back as itself.

#include "fuzz_support.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/strm_dsk_obj.h"

#include <iterator>
#include <memory>
#include <string>

namespace kursvang::fuzz {

/// The whole file a stream with `obj` as its only record makes.
template <class Stream = TStrmDskObj>
std::string SavedFile(const TObjStrmBase& obj, const std::string& name = "saved") {
    const std::string file = (WorkFolder() / name).string();
    {
        Stream strm;
        strm.OpenWriteStrm(file);
        strm.WriteHeaderStr("");
        obj.Save(strm);
        strm.CloseStrm();
    }
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The record of such a file read back.
template <class Stream = TStrmDskObj>
std::unique_ptr<TObjStrmBase> ReadBack(const std::string& bytes, const std::string& name = "saved") {
    const std::string file = WriteInput(bytes, name);
    Stream strm;
    strm.OpenReadStrm(file);
    strm.ReadHeaderStr();
    std::unique_ptr<TObjStrmBase> obj = strm.ReadNext();
    strm.CloseStrm();
    return obj;
}

/// An object read from a file is saved, read back and saved again: both
/// saves must give the same bytes (compared as bytes, so that a stored NaN,
/// which equals nothing, still counts as itself). The clock stands still, so
/// that what a save stamps with the time is the same both times.
template <class Stream = TStrmDskObj>
void RequireRoundTrip(const TObjStrmBase& obj, const std::string& what) {
    static const FixedClock still(42735.5);
    const ScopedClock stop(still);
    const std::string first = SavedFile<Stream>(obj);
    std::unique_ptr<TObjStrmBase> back;
    try {
        back = ReadBack<Stream>(first);
    } catch (const std::exception& e) {
        Broken(what + " " + obj.ClassName() + " does not read back from its own bytes: " + e.what());
    }
    Require(back != nullptr, what + " " + obj.ClassName() + " reads back as nothing");
    Require(std::string(back->ClassName()) == obj.ClassName(), what + " reads back as another class");
    Require(SavedFile<Stream>(*back) == first, what + " " + obj.ClassName() + " reads back changed");
}

} // namespace kursvang::fuzz
