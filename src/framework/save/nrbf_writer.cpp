// Sections:
//   checks       what makes a save record unwritable (checkGlobalSaveData)
//   ByteSink     the output buffer
//   SaveEncoder  object numbering as the runtime does it, and the records in its order
//   encodeGlobalSave

#include "framework/save/nrbf_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstring>
#include <limits>
#include <utility>

#include "framework/save/nrbf_format.h"
#include "framework/save/utf8.h"

namespace Kestrel {

namespace {

using nrbf::BinaryType;
using nrbf::MemberLayout;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Counts and text lengths go into the stream as signed 32-bit values or as a length prefix built
// from 32 bits, so anything larger would be cut short by the casts further down.
constexpr std::size_t kMaxCount =
    static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

std::string containerName(std::size_t index) {
    return "containers[" + std::to_string(index) + "]";
}

// "" or what is wrong with a text; the caller names the field.
std::string textProblem(const std::optional<std::string>& text) {
    if (!text) return {};
    if (text->size() > kMaxCount) return " is longer than 2^31-1 bytes";
    std::size_t bad = findInvalidUtf8(*text);
    if (bad != std::string_view::npos) {
        return " is not valid UTF-8 (byte " + std::to_string(bad) + ")";
    }
    return {};
}

// Checks that a shared text really is the same text as its first holder's. The encoder writes only
// a reference for such a container, so a differing json would be lost without notice.
std::string checkTextLink(const GlobalSaveData& data, std::size_t index) {
    const SavedContainerData& c = data.containers[index];
    if (!c.jsonSameAs) return {};
    const std::string field = containerName(index) + ".jsonSameAs";
    if (!c.json) return field + " is set but json is null";
    if (c.json->empty()) return field + " is set but json is empty (empty texts are always shared)";
    std::size_t target = *c.jsonSameAs;
    // kBuildIdText is a marker rather than a container index, so it has to be handled before
    // target is compared with index or used to subscript the table.
    if (target == kBuildIdText) {
        if (data.buildId != c.json) return field + " names buildId, which holds a different text";
        return {};
    }
    // This also rejects a container naming itself and any index past the table, which makes the
    // subscript below valid.
    if (target >= index) return field + " must name an earlier container";
    const SavedContainerData& first = data.containers[target];
    if (first.json != c.json) {
        return field + " names " + containerName(target) + ", which holds a different text";
    }
    // Links may not chain. If container 2 named 1 and 1 named 0, writing container 1 would number
    // text 0 and leave text 1 without a number, so container 2 would write a second copy instead
    // of a reference.
    if (first.jsonSameAs) {
        return field + " names " + containerName(target) +
               ", which repeats an earlier text itself; name the first holder";
    }
    return {};
}

// Containers are written in the order the array and then the list first refer to them; the
// table must be in that order so that reading the file gives the same indices back.
std::string checkContainerOrder(const GlobalSaveData& data) {
    // Containers below `next` are the ones met so far: each first reference must be to `next`.
    std::size_t next = 0;
    std::string error;
    // Messages are built only on failure: this runs on every save.
    auto visit = [&](std::size_t index, const char* where, std::size_t position) {
        if (index < next) return true;
        // The size test matters once every container has been met: index then equals next but lies
        // past the table, and must fall through to the out-of-range message.
        if (index == next && index < data.containers.size()) {
            ++next;
            return true;
        }
        const std::string place = std::string(where) + "[" + std::to_string(position) + "]";
        if (index >= data.containers.size()) {
            error = place + " refers to container " + std::to_string(index) + " of " +
                    std::to_string(data.containers.size());
        } else {
            error = place + " refers first to " + containerName(index) + " before " +
                    containerName(next) +
                    "; list containers in the order saveObjects and then saveObjectsList first "
                    "refer to them";
        }
        return false;
    };
    if (data.saveObjects) {
        for (std::size_t i = 0; i < data.saveObjects->size(); ++i) {
            if (!visit((*data.saveObjects)[i], "saveObjects", i)) return error;
        }
    }
    if (data.saveObjectsList) {
        const auto& items = data.saveObjectsList->items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Null slots refer to no container and are skipped, but they still count in the
            // position that is reported.
            if (items[i] && !visit(*items[i], "saveObjectsList.items", i)) return error;
        }
    }
    // The encoder reaches containers only through references, so one that nothing refers to would
    // be missing from the output.
    if (next != data.containers.size()) {
        return containerName(next) + " is not referred to by saveObjects or saveObjectsList";
    }
    return {};
}

std::string checkList(const GlobalSaveData& data) {
    if (!data.saveObjectsList) return {};
    const SaveObjectListData& list = *data.saveObjectsList;
    if (list.items.size() > kMaxSaveListCapacity) {
        return "saveObjectsList capacity " + std::to_string(list.items.size()) +
               " is above the limit " + std::to_string(kMaxSaveListCapacity);
    }
    // The negative case must be tested first, since the cast would turn it into a huge value.
    // Slots from size up to items.size() are spare capacity and are written too.
    if (list.size < 0 || static_cast<std::size_t>(list.size) > list.items.size()) {
        return "saveObjectsList.size " + std::to_string(list.size) + " is outside 0.." +
               std::to_string(list.items.size()) + " (the number of item slots)";
    }
    // With this flag the list record points at the saveObjects array and its own items are never
    // written, so they must match slot for slot. A null slot compares unequal to any index, so it
    // fails here.
    if (list.itemsAreSaveObjects) {
        if (!data.saveObjects)
            return "saveObjectsList.itemsAreSaveObjects is set but saveObjects is null";
        const auto& array = *data.saveObjects;
        // Comparing lengths first keeps the subscripts in the loop within both arrays.
        bool same = array.size() == list.items.size();
        for (std::size_t i = 0; same && i < array.size(); ++i)
            same = list.items[i] == array[i];
        if (!same)
            return "saveObjectsList.itemsAreSaveObjects is set but items differ from saveObjects";
    }
    return {};
}

// Bytes appended to the output, which grows ahead in large steps; finish() trims it to what was
// written.
class ByteSink {
  public:
    // out_ is sized to the estimate up front and then overwritten from the start. size_ tells how
    // much of it is real output, and the rest is filler until finish().
    ByteSink(std::vector<std::uint8_t>& out, std::size_t estimate) : out_(out) {
        out_.resize(estimate);
    }

    void u8(std::uint8_t v) { *room(1) = v; }
    void record(RecordType type) { u8(static_cast<std::uint8_t>(type)); }
    void u32(std::uint32_t v) { little(v); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void u64(std::uint64_t v) { little(v); }
    // Copies the bit pattern, so negative zero and NaN payloads are kept exactly.
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    // Byte count in 7-bit groups, lowest first, then the UTF-8 bytes.
    void text(std::string_view s) {
        // Reserves five prefix bytes, the most a 32-bit length can need at 7 bits each, so that
        // one room() call covers both prefix and text.
        std::uint8_t* at = room(5 + s.size());
        std::uint32_t length = static_cast<std::uint32_t>(s.size());
        std::size_t prefix = 0;
        // A set high bit means another group follows. A length of 300 gives 0xAC (low seven bits
        // 44, plus 0x80) and then 0x02.
        while (length >= 0x80) {
            at[prefix++] = static_cast<std::uint8_t>(length | 0x80);
            length >>= 7;
        }
        at[prefix++] = static_cast<std::uint8_t>(length);
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!s.empty()) std::memcpy(at + prefix, s.data(), s.size());
        // For the 300-byte text the prefix took two bytes, so three are handed back and the next
        // write starts right after the text.
        size_ -= 5 - prefix;  // room() counted the longest prefix
    }

    void finish() { out_.resize(size_); }

  private:
    // Where the next n bytes go; they count as written.
    std::uint8_t* room(std::size_t n) {
        if (out_.size() - size_ < n) [[unlikely]]
            grow(n);
        std::uint8_t* at = out_.data() + size_;
        size_ += n;
        return at;
    }
    // Doubling keeps the number of reallocations low; the second operand covers a single text
    // larger than the doubled buffer, or a buffer that is still empty.
    void grow(std::size_t n) { out_.resize(std::max(2 * out_.size(), size_ + n)); }
    // Little-endian; compilers turn the loop into one store.
    template <std::unsigned_integral T>
    void little(T v) {
        std::uint8_t* at = room(sizeof(T));
        for (std::size_t i = 0; i < sizeof(T); ++i)
            at[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    std::vector<std::uint8_t>& out_;
    std::size_t size_ = 0;
};

// What an object number is given to. Texts are identified by their first holder; all empty
// texts are one object, as in the runtime.
enum class ObjectKind {
    Root,
    Library,
    EmptyText,
    BuildIdText,
    JsonText,
    Array,
    List,
    Items,
    Container
};
using ObjectKey = std::pair<ObjectKind, std::size_t>;
// Container must stay the last enumerator: fixedIds_ is sized from this and indexed by kind.
constexpr std::size_t kObjectKinds = static_cast<std::size_t>(ObjectKind::Container) + 1;

// Writes one record in a single pass and is used once. encode() works through queue_; each write
// function emits an object's metadata and members, and reference() numbers and queues the objects
// it meets. Numbers therefore depend on the exact order of lookups, so moving or adding one
// changes those that follow. The data must already have passed checkGlobalSaveData, and both it
// and the library name must outlive the encoder, which does not copy them.
class SaveEncoder {
  public:
    SaveEncoder(const GlobalSaveData& data, std::string_view library,
                std::vector<std::uint8_t>& out)
        : data_(data),
          library_(library),
          listType_(nrbf::listTypeName(library)),
          out_(out, estimate(data)),
          containerIds_(data.containers.size(), 0),
          textIds_(data.containers.size(), 0) {
        // The four extra places are for Root, Array, List and Items, the only other kinds that are
        // queued.
        queue_.reserve(data.containers.size() + 4);
    }

    void encode() {
        // This must be the first lookup, so that the root receives kRootId, the counter's starting
        // value.
        std::int32_t rootId = lookup({ObjectKind::Root, 0}).first;
        out_.record(RecordType::SerializedStreamHeader);
        out_.i32(rootId);
        out_.i32(nrbf::kHeaderId);
        out_.i32(1);
        out_.i32(0);
        // Queued by hand because reference() would also write a reference record, and nothing in
        // the stream refers to the root that way.
        queue_.push_back({ObjectKind::Root, 0});
        // Objects are written in the order they were first referred to; writing one may queue
        // more.
        for (std::size_t next = 0; next < queue_.size(); ++next)
            write(queue_[next]);
        out_.record(RecordType::MessageEnd);
        out_.finish();
    }

  private:
    // Roughly the final size: metadata, then per container its reference(s) and record.
    static std::size_t estimate(const GlobalSaveData& data) {
        std::size_t bytes = 1024;
        for (const SavedContainerData& c : data.containers)
            bytes += 24 + (c.json ? c.json->size() : 0);
        if (data.saveObjects) bytes += 5 * data.saveObjects->size();
        if (data.saveObjectsList) bytes += 5 * data.saveObjectsList->items.size();
        return bytes;
    }

    // The runtime's numbering: an object gets the counter's value when first looked up, and the
    // counter advances on every lookup except a repeat of the one just before.
    std::pair<std::int32_t, bool> lookup(ObjectKey key) {
        if (havePrevious_ && key == previous_) return {previousId_, false};
        std::int32_t& id = slot(key);
        const bool isNew = id == 0;
        if (isNew) id = counter_;
        ++counter_;
        previous_ = key;
        previousId_ = id;
        havePrevious_ = true;
        return {id, isNew};
    }

    // The object number given to an object, 0 while it has none.
    std::int32_t& slot(ObjectKey key) {
        switch (key.first) {
            case ObjectKind::Container:
                return containerIds_[key.second];
            case ObjectKind::JsonText:
                return textIds_[key.second];
            default:
                return fixedIds_[static_cast<std::size_t>(key.first)];
        }
    }

    // Reads the number of an object that already has one. Calling lookup() here instead could
    // advance the counter and shift all later numbers.
    std::int32_t idOf(ObjectKey key) { return slot(key); }

    // A member or item that refers to an object written later as its own record.
    void reference(ObjectKey key) {
        auto [id, isNew] = lookup(key);
        if (isNew) queue_.push_back(key);
        out_.record(RecordType::MemberReference);
        out_.i32(id);
    }

    // Texts are written in place the first time and referred to afterwards.
    void text(const std::optional<std::string>& value, ObjectKey key) {
        // A null text takes no number, so it leaves the counter alone.
        if (!value) {
            out_.record(RecordType::ObjectNull);
            return;
        }
        // Must come before the lookup: an empty buildId and every empty json then share one
        // number, whichever is written first.
        if (value->empty()) key = {ObjectKind::EmptyText, 0};
        auto [id, isNew] = lookup(key);
        if (isNew) {
            out_.record(RecordType::BinaryObjectString);
            out_.i32(id);
            out_.text(*value);
        } else {
            out_.record(RecordType::MemberReference);
            out_.i32(id);
        }
    }

    // Picks the shortest record for a run of nulls: one byte for a single null, two for up to 255
    // because the count is a single byte, five beyond that. The count must be at least 1, which
    // the caller ensures.
    void nullRun(std::size_t count) {
        if (count == 1) {
            out_.record(RecordType::ObjectNull);
        } else if (count <= 255) {
            out_.record(RecordType::ObjectNullMultiple256);
            out_.u8(static_cast<std::uint8_t>(count));
        } else {
            out_.record(RecordType::ObjectNullMultiple);
            out_.i32(static_cast<std::int32_t>(count));
        }
    }

    template <std::size_t N>
    void classMetadata(RecordType type, std::int32_t id, std::string_view name,
                       const std::array<MemberLayout, N>& members) {
        out_.record(type);
        out_.i32(id);
        out_.text(name);
        out_.i32(static_cast<std::int32_t>(N));
        for (const MemberLayout& m : members)
            out_.text(m.name);
        for (const MemberLayout& m : members)
            out_.u8(static_cast<std::uint8_t>(m.type));
        for (const MemberLayout& m : members) {
            switch (m.type) {
                case BinaryType::Primitive:
                    out_.u8(static_cast<std::uint8_t>(m.primitive));
                    break;
                case BinaryType::SystemClass:
                    // The list's type name depends on the library name, so it is built at run time
                    // and not taken from the constant member table.
                    out_.text(listType_);
                    break;
                case BinaryType::Class:
                    out_.text(m.typeName);
                    out_.i32(libraryId_);
                    break;
                default:
                    break;
            }
        }
        // Only this record type ends with a library number; the list's system class belongs to no
        // library record.
        if (type == RecordType::ClassWithMembersAndTypes) out_.i32(libraryId_);
    }

    void containerArrayHeader(std::int32_t id, std::size_t length) {
        out_.record(RecordType::BinaryArray);
        out_.i32(id);
        out_.u8(0);  // single-dimensional
        out_.i32(1);
        out_.i32(static_cast<std::int32_t>(length));
        out_.u8(static_cast<std::uint8_t>(BinaryType::Class));
        out_.text(nrbf::kContainerClass);
        out_.i32(libraryId_);
    }

    // The key is taken by value because the functions called here may append to queue_, which
    // could move the element it came from.
    void write(ObjectKey key) {
        switch (key.first) {
            case ObjectKind::Root:
                writeRoot();
                break;
            case ObjectKind::Array:
                writeArray();
                break;
            case ObjectKind::List:
                writeList();
                break;
            case ObjectKind::Items:
                writeItems();
                break;
            case ObjectKind::Container:
                writeContainer(key.second);
                break;
            default:
                break;  // texts and the library are written in place
        }
    }

    void writeRoot() {
        // Second lookup, right after the root's, so the library gets kRootId + 1. It has to happen
        // before any class metadata or array header, since those write libraryId_.
        libraryId_ = lookup({ObjectKind::Library, 0}).first;
        out_.record(RecordType::BinaryLibrary);
        out_.i32(libraryId_);
        out_.text(library_);
        classMetadata(RecordType::ClassWithMembersAndTypes, idOf({ObjectKind::Root, 0}),
                      nrbf::kGlobalSaveClass, nrbf::kGlobalSaveMembers);
        text(data_.buildId, {ObjectKind::BuildIdText, 0});
        out_.i32(data_.levelId);
        if (data_.saveObjects) {
            reference({ObjectKind::Array, 0});
        } else {
            out_.record(RecordType::ObjectNull);
        }
        if (data_.saveObjectsList) {
            reference({ObjectKind::List, 0});
        } else {
            out_.record(RecordType::ObjectNull);
        }
        out_.f32(data_.gameTime);
        out_.u64(data_.lastExitTime.raw);
        out_.f32(data_.lastFlushTime);
        out_.f32(data_.time);
    }

    void writeArray() {
        // The array is queued only when saveObjects is set: writeRoot() tests it, and checkList()
        // requires it for itemsAreSaveObjects.
        const auto& items = *data_.saveObjects;
        containerArrayHeader(idOf({ObjectKind::Array, 0}), items.size());
        for (std::size_t index : items)
            reference({ObjectKind::Container, index});
    }

    void writeList() {
        const SaveObjectListData& list = *data_.saveObjectsList;
        classMetadata(RecordType::SystemClassWithMembersAndTypes, idOf({ObjectKind::List, 0}),
                      listType_, nrbf::kListMembers);
        // When the list shares the array, the lookup finds the number the root's reference already
        // gave it, so nothing new is queued and the array is written once.
        reference(list.itemsAreSaveObjects ? ObjectKey{ObjectKind::Array, 0}
                                           : ObjectKey{ObjectKind::Items, 0});
        out_.i32(list.size);
        out_.i32(list.version);
    }

    void writeItems() {
        const auto& items = data_.saveObjectsList->items;
        containerArrayHeader(idOf({ObjectKind::Items, 0}), items.size());
        // Nulls are gathered and written as one record just before the next reference. Slots {0,
        // null, null, null, 1} become a reference, a run of 3 and a reference.
        std::size_t nulls = 0;
        for (const auto& item : items) {
            if (!item) {
                ++nulls;
                continue;
            }
            if (nulls > 0) nullRun(nulls);
            nulls = 0;
            reference({ObjectKind::Container, *item});
        }
        // Trailing nulls, such as unused capacity, still need writing: the header announced
        // items.size() slots and all must be accounted for.
        if (nulls > 0) nullRun(nulls);
    }

    void writeContainer(std::size_t index) {
        const SavedContainerData& c = data_.containers[index];
        std::int32_t id = idOf({ObjectKind::Container, index});
        // The first container written carries the full member description; later ones name its
        // number and skip the description. Zero means none has been written yet.
        if (containerMetadataId_ == 0) {
            classMetadata(RecordType::ClassWithMembersAndTypes, id, nrbf::kContainerClass,
                          nrbf::kContainerMembers);
            containerMetadataId_ = id;
        } else {
            out_.record(RecordType::ClassWithId);
            out_.i32(id);
            out_.i32(containerMetadataId_);
        }
        out_.i32(c.hash);
        ObjectKey textKey{ObjectKind::JsonText, index};
        // Uses the first holder's key, so text() finds a number and writes a reference. With
        // jsonSameAs = 1 on container 3, the key is {JsonText, 1}, which was numbered when
        // container 1 was written.
        if (c.jsonSameAs) {
            textKey = *c.jsonSameAs == kBuildIdText
                          ? ObjectKey{ObjectKind::BuildIdText, 0}
                          : ObjectKey{ObjectKind::JsonText, *c.jsonSameAs};
        }
        text(c.json, textKey);
        out_.u8(c.restored ? 1 : 0);
    }

    const GlobalSaveData& data_;
    std::string_view library_;
    std::string listType_;
    ByteSink out_;
    std::array<std::int32_t, kObjectKinds>
        fixedIds_{};  // by ObjectKind, for the one-of-a-kind objects
    std::vector<std::int32_t> containerIds_;
    std::vector<std::int32_t> textIds_;
    // Entries are never removed; encode() walks the queue by index.
    std::vector<ObjectKey> queue_;
    // Zero marks an object without a number in the id tables, so the counter must never hand it
    // out.
    std::int32_t counter_ = nrbf::kRootId;
    ObjectKey previous_{};
    std::int32_t previousId_ = 0;
    // Needed because a default previous_ equals {Root, 0}: without the flag the very first lookup
    // would look like a repeat and return 0.
    bool havePrevious_ = false;
    std::int32_t libraryId_ = 0;
    std::int32_t containerMetadataId_ = 0;
};

}  // namespace

// Returns the first problem found, or an empty string if the record can be written. The encoder
// repeats none of these checks and relies on them for its subscripts and narrowing casts.
std::string checkGlobalSaveData(const GlobalSaveData& data) {
    std::string error = textProblem(data.buildId);
    if (!error.empty()) return "buildId" + error;
    for (std::size_t i = 0; i < data.containers.size(); ++i) {
        error = textProblem(data.containers[i].json);
        if (!error.empty()) return containerName(i) + ".json" + error;
        error = checkTextLink(data, i);
        if (!error.empty()) return error;
    }
    error = checkList(data);
    if (!error.empty()) return error;
    // Every reference costs at least one object number; keep the count far below 2^31.
    if (data.saveObjects && data.saveObjects->size() > kMaxSaveListCapacity) {
        return "saveObjects has " + std::to_string(data.saveObjects->size()) +
               " items, above the limit " + std::to_string(kMaxSaveListCapacity);
    }
    return checkContainerOrder(data);
}

SaveEncodeResult encodeGlobalSave(const GlobalSaveData& data, std::string_view libraryName) {
    SaveEncodeResult result;
    if (libraryName.empty() || findInvalidUtf8(libraryName) != std::string_view::npos ||
        libraryName.size() > kMaxCount / 2) {
        result.error = "library name must be non-empty UTF-8";
        return result;
    }
    result.error = checkGlobalSaveData(data);
    if (!result.error.empty()) return result;
    // The encoder writes straight into result.bytes, so a failure such as running out of memory
    // leaves partial output there. It is cleared so that an error never comes with bytes.
    try {
        SaveEncoder(data, libraryName, result.bytes).encode();
    } catch (const std::exception& e) {
        result.bytes.clear();
        result.error = std::string("could not encode the save: ") + e.what();
    }
    return result;
}

}  // namespace Kestrel
