// The text-building XML writer of the model's exports: Section and Felt
// elements with an id attribute, two blanks per level, CR LF line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kursvang {

// Handed unchanged through every WriteXml call; it holds nothing.
class TXmlMapper {};

class TXmlTransformer {
public:
    // With startNow the document head is written at once; `now` (a day
    // number with time) is the Created stamp of the Meta line, the program
    // clock's time when it is 0.
    TXmlTransformer(const std::string& programName, const std::string& version, bool startNow,
                    double now = 0);
    virtual ~TXmlTransformer() = default;

    virtual void WriteHead(const std::string& programName, const std::string& version);
    virtual void AddFelt(std::string_view id, std::string_view value, bool force);
    virtual void AddFeltPersoner(const std::string& id, const std::string& valueP1,
                                 const std::string& valueP2, bool force);
    virtual void AddFeltPerson(const std::string& id, int person, const std::string& value);
    virtual void WriteFoot();

    void EndDocument() { WriteFoot(); }

    void BeginSection(std::string_view id);
    void BeginSectionPerson(std::string_view id, int person);
    void EndSection();
    // Attributes as a flat list: name, value, name, value...; values escaped.
    void AddElement(const std::string& name, const std::vector<std::string>& attributes);
    void EndElement();

    void AddString(std::string_view id, std::string_view text);
    void AddInteger(std::string_view id, std::int64_t number, bool force);
    void AddFloat(std::string_view id, double value);
    void AddBoolean(std::string_view id, int flag);
    void AddDate(std::string_view id, double date);

    // Hands the document on in pieces rather than holding it whole (a large
    // customer's document is tens of megabytes): once the text held reaches
    // `pieceSize` at the end of a line, it is converted to Windows-1252 and
    // given to `sink`, and the transformer keeps only what follows. Flush
    // hands on the rest. Without a sink the whole document is held.
    using Sink = std::function<void(std::string_view bytes)>;
    void SendTo(Sink sink, std::size_t pieceSize = kPieceSize);
    void Flush();
    static constexpr std::size_t kPieceSize = 1 << 20;

    // The document so far (since the last piece handed on), in UTF-8.
    std::string Text() const { return std::string(text_.View()); }
    // The document as it is saved: Windows-1252.
    std::string Bytes() const;
    // The same, taken out: the document is converted where it lies and the
    // transformer left empty.
    std::string TakeBytes();

    void SetNow(double now) { now_ = now; }

private:
    // The text not yet handed on: a buffer of its own, written through a pointer after one look for room, so
    // that a field line is put together in place (a large customer's document has a million of them).
    class Buffer {
    public:
        // At least `n` free bytes after the end; the end to write at.
        char* Room(std::size_t n) {
            if (capacity_ - size_ < n)
                grow(n);
            return data_.get() + size_;
        }
        // The text now ends at `end`, written after Room.
        void EndAt(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
        void Append(std::string_view text);
        std::string_view View() const { return {data_.get(), size_}; }
        std::size_t Size() const { return size_; }
        char* Data() { return data_.get(); }
        void Resize(std::size_t size) { size_ = size; }
        void Clear() { size_ = 0; }

    private:
        void grow(std::size_t n);
        std::unique_ptr<char[]> data_;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
    };

    void line(const std::string& content);
    void openSection(std::string_view id, const int* person);
    // After a whole line: hands on a piece when one is due.
    void lineDone() {
        if (sink_ && text_.Size() >= pieceSize_) {
            Flush();
        }
    }
    void open(std::string_view name);
    void close();
    void indent() { indent_ += "  "; }
    void outdent();

    Buffer text_;
    std::string indent_;
    std::vector<std::string> openNames_;
    double now_ = 0;
    Sink sink_;
    std::size_t pieceSize_ = kPieceSize;
};

} // namespace kursvang
