// Sections:
//   Cursor       reading numbers and texts from the input, with the offset of any damage
//   Objects      what the records hold, kept by kind; Slot and IdTable find them by id
//   SaveDecoder  parse(): one pass over the records; resolve(): the save record from them
//   decodeGlobalSave

#include "framework/save/nrbf_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstring>
#include <limits>
#include <memory_resource>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/save/nrbf_format.h"
#include "framework/save/utf8.h"

namespace Kestrel {

namespace {

using nrbf::BinaryType;
using nrbf::KnownClass;
using nrbf::MemberLayout;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Thrown by fail and caught in decodeGlobalSave, which turns it into the text "byte N: message".
// It does not derive from std::exception, so the handler for std::exception there would not catch
// it.
struct DecodeError {
    std::size_t offset;
    std::string message;
};

// Both append overloads have to stand before cat. Lookup inside the template finds functions of
// this namespace only when they are already declared, since the argument types here are standard
// or built-in ones.
void append(std::string& s, std::string_view part) {
    s += part;
}
// Takes one-byte integers too and prints them as numbers: a record type of 5 becomes "5", not the
// control character with that code. For the same reason a char passed to cat would come out as its
// code, so single characters have to be passed as strings.
template <std::integral T>
void append(std::string& s, T number) {
    s += std::to_string(number);
}
template <typename... Parts>
std::string cat(const Parts&... parts) {
    std::string s;
    (append(s, parts), ...);
    return s;
}

// The one way out on bad input. Because it does not return, callers need no break or return after
// it, and the code below a check may rely on the checked condition.
[[noreturn]] void fail(std::size_t offset, std::string message) {
    throw DecodeError{offset, std::move(message)};
}

// Names from the file in messages, cut short (on a character boundary) when long.
std::string quoted(std::string_view name) {
    constexpr std::size_t kMax = 64;
    if (name.size() <= kMax) return cat("\"", name, "\"");
    std::size_t cut = kMax;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to the byte that
    // starts it. With a three-byte character at bytes 63 to 65, name[64] is a continuation byte,
    // cut becomes 63 and the whole character is left out. Reading name[64] is in range because
    // shorter names have returned above.
    while (cut > 0 && (static_cast<std::uint8_t>(name[cut]) & 0xC0u) == 0x80u)
        --cut;
    return cat("\"", name.substr(0, cut), "...\"");
}

// A byte offset in the input; decodeGlobalSave refuses inputs that 32 bits cannot span.
using Offset = std::uint32_t;

// Reads forward only and checks the remaining length before it touches a byte, so a short input
// ends in a DecodeError. Each read takes a `what` that names the item for that message. It does
// not own the bytes: they must outlive the cursor and the views that text() returns.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The cast loses nothing, because decodeGlobalSave has limited the input to 2^32-1 bytes and
    // the position is at most the size.
    Offset pos() const { return static_cast<Offset>(pos_); }
    std::size_t left() const { return bytes_.size() - pos_; }

    std::uint8_t u8(std::string_view what) {
        need(1, what);
        return bytes_[pos_++];
    }
    std::uint32_t u32(std::string_view what) { return little<std::uint32_t>(what); }
    std::int32_t i32(std::string_view what) { return static_cast<std::int32_t>(u32(what)); }
    std::uint64_t u64(std::string_view what) { return little<std::uint64_t>(what); }
    float f32(std::string_view what) { return std::bit_cast<float>(u32(what)); }

    // A byte count in 7-bit groups (at most 5 bytes, at most 2^31-1), then that many bytes of
    // UTF-8. The view points into the input.
    std::string_view text(std::string_view what) {
        const std::size_t start = pos_;
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            if (i == 5) fail(start, cat(what, ": the length prefix is longer than 5 bytes"));
            std::uint8_t b = u8(what);
            // The lowest seven bits come first, and the top bit says that another byte follows.
            // For length 300 the bytes are AC 02: 0x2C gives 44, then 2 shifted by 7 adds 256. The
            // sum is built in 64 bits because five groups can carry 35 bits, which the limit below
            // then cuts to 31.
            length |= std::uint64_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80u) == 0) break;
        }
        if (length > 0x7FFFFFFFu) fail(start, cat(what, ": length ", length, " is above 2^31-1"));
        // Has to come before the view is built, since a length prefix can claim far more than the
        // input holds.
        if (length > left()) {
            fail(start, cat(what, ": a text of ", length, " bytes runs past the end of the file (",
                            left(), " bytes left)"));
        }
        std::string_view raw(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        // pos_ still stands at the first byte of the text here, so pos_ + bad is the exact place
        // of the damage in the file. The position moves on only after the check.
        std::size_t bad = findInvalidUtf8(raw);
        if (bad != std::string_view::npos) fail(pos_ + bad, cat(what, " is not valid UTF-8"));
        pos_ += length;
        return raw;
    }

  private:
    void need(std::size_t count, std::string_view what) {
        if (left() < count) {
            fail(pos_, cat("the file ends inside ", what, " (", count, " bytes needed, ", left(),
                           " left)"));
        }
    }

    // Little-endian; compilers turn the loop into one load.
    template <std::unsigned_integral T>
    T little(std::string_view what) {
        // One check covers the whole number, so the loop can index the bytes directly and pos_
        // moves once at the end.
        need(sizeof(T), what);
        T v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<T>(T{bytes_[pos_ + i]} << (8 * i));
        pos_ += sizeof(T);
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// A member value or array item that names another object; id 0 is null.
struct Ref {
    std::int32_t id = 0;
    Offset offset = 0;  // where the record holding it starts
    // A null keeps the offset of its record as well, so a member that must not be null can still
    // be reported at its place, as resolveList does for _items.
    bool isNull() const { return id == 0; }
};

// Both markers are the largest value of their type. A real index cannot reach them, as it counts
// records of the input and each record takes several bytes.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::uint32_t kNoLayout = static_cast<std::uint32_t>(-1);

// The member order of one class record. Members may come in another order than the schema's, and
// the values then follow that order: a container record that declares json, hash and the restored
// flag gets fields {1, 0, 2} and count 3, and parseValues reads the json first.
struct ClassLayout {
    KnownClass known = KnownClass::GlobalSave;
    std::array<std::uint8_t, 8> fields{};  // field number of each member, in stream order
    std::uint8_t count = 0;
    std::int32_t libraryId = 0;  // 0 for a system-class record
    std::span<const std::uint8_t> inOrder() const { return {fields.data(), count}; }
};

// The root's values with its references still unresolved, since the objects they name may come
// later in the stream. A stream can hold several of these; resolve uses the one the header's root
// id names.
struct RootObject {
    Ref buildId, saveObjects, list;
    std::int32_t levelId = 0;
    float gameTime = 0.0f, lastFlushTime = 0.0f, time = 0.0f;
    std::uint64_t lastExitTime = 0;
    std::int32_t libraryId = 0;
};
struct ContainerObject {
    std::int32_t hash = 0;
    Ref json;
    bool restored = false;
    // Set by SaveDecoder::container on the first reference. Later references find it and return
    // the same index, which is how an object shared by the array and the list stays shared.
    std::size_t tableIndex = kNone;  // its index in the result, once an array refers to it
};
struct ListObject {
    Ref items;
    std::int32_t size = 0;
    std::int32_t version = 0;
    // Kept because _size can only be compared with the length of _items in resolveList, long after
    // the cursor has passed it; the error can then still point at the number itself.
    Offset sizeOffset = 0;
};
// Items as read: a reference, or a run of nulls. Kept in runs so that memory follows the bytes
// read, not the length a record claims.
struct ArrayRun {
    Ref item;
    // Tells the two forms apart: above 0 the run stands for that many null items and `item` is
    // unused, 0 means one reference.
    std::int32_t nulls = 0;
    Offset offset = 0;
};
struct ArrayObject {
    std::int32_t length = 0;
    // Covers exactly `length` items: each reference counts as 1 and each null run as its `nulls`.
    // Items [7, null, null, 9] are kept as three runs.
    std::pmr::vector<ArrayRun> runs;
};
struct StringObject {
    std::string_view text;              // into the input
    std::optional<std::size_t> holder;  // the first text that took it, once resolved
};

// What an id names: a library or an object of one of the save file's kinds, by its place in
// the list of its kind.
enum class Kind : std::uint8_t { None, Library, Root, Container, List, Array, String };

// Offsets fit in 32 bits: decodeGlobalSave refuses larger inputs.
struct Slot {
    // Which list it points into depends on `kind`: 2 with Kind::String is strings_[2], with
    // Kind::Container containers_[2]. Check the kind before using it.
    std::uint32_t index = 0;
    std::uint32_t layout = kNoLayout;  // a class record with member types: its layout
    Offset idOffset = 0;               // where the defining record's id sits
    Kind kind = Kind::None;
};

// Ids to slots. The runtime numbers its records upwards from 1, one number per reference at
// most, so ids live in a plain array indexed by id; an id beyond what the file's size or the
// number of ids defined so far allow (only a made-up or damaged file has one) goes to a hash
// table instead, so that a few bytes can never claim a large array.
class IdTable {
  public:
    // The array may cover fileBytes / 8 + 64 ids from the start: for a file of 8000 bytes that is
    // ids below 1064. A higher id goes into the array only when enough ids have been defined to
    // raise the limit in define.
    IdTable(std::size_t fileBytes, std::pmr::memory_resource* memory)
        : denseLimit_(fileBytes / 8 + 64), dense_(memory), sparse_(memory) {}

    const Slot* find(std::int32_t id) const {
        // Ids of 0 or below fall through to the hash table, which holds none, so they give null.
        // An empty place in the array does not settle the question either: the id may have gone to
        // the hash table before the array grew over it.
        if (id > 0 && static_cast<std::size_t>(id) < dense_.size()) {
            const Slot& slot = dense_[static_cast<std::size_t>(id)];
            if (slot.kind != Kind::None) return &slot;
        }
        return findSparse(id);
    }

    // Defines a positive id; returns the slot it already had, or null.
    const Slot* define(std::int32_t id, const Slot& slot) {
        const auto at = static_cast<std::size_t>(id);
        if (at < dense_.size()) {
            Slot& place = dense_[at];
            if (place.kind != Kind::None) return &place;
            // The array can grow past an id that was stored in the hash table earlier. Without
            // this look-up such an id could be defined a second time without notice.
            if (const Slot* earlier = findSparse(id)) return earlier;
            place = slot;
            ++defined_;
            return nullptr;
        }
        if (const Slot* earlier = findSparse(id)) return earlier;
        ++defined_;
        // The limit never shrinks, so it is never below the present array size and the resize
        // below cannot drop slots. The size at least doubles until it meets the limit: defining
        // ids 1, 2 and 4 in turn in a small file gives sizes 2, 4 and 8. Growth moves the slots,
        // so a pointer from find must not be used after another define.
        const std::size_t limit = std::max(2 * defined_ + 64, denseLimit_);
        if (at < limit) {
            dense_.resize(std::min(std::max(at + 1, 2 * dense_.size()), limit));
            dense_[at] = slot;
        } else {
            sparse_.emplace(id, slot);
        }
        return nullptr;
    }

  private:
    const Slot* findSparse(std::int32_t id) const {
        if (sparse_.empty()) return nullptr;
        auto it = sparse_.find(id);
        return it == sparse_.end() ? nullptr : &it->second;
    }

    std::size_t denseLimit_;
    std::pmr::vector<Slot> dense_;
    std::pmr::unordered_map<std::int32_t, Slot> sparse_;
    std::size_t defined_ = 0;
};

// Gives the words for error messages. The default stands for strings; libraries do not get here,
// because callers take the slot from findObject, which leaves them out.
const char* className(Kind kind) {
    switch (kind) {
        case Kind::Root:
            return "a Kestrel.GlobalSave";
        case Kind::Container:
            return "a Kestrel.SavedDataContainer";
        case Kind::List:
            return "a list";
        case Kind::Array:
            return "an array";
        default:
            return "a string";
    }
}

Kind kindOf(KnownClass known) {
    switch (known) {
        case KnownClass::GlobalSave:
            return Kind::Root;
        case KnownClass::Container:
            return Kind::Container;
        default:
            return Kind::List;
    }
}

std::string_view knownName(KnownClass known) {
    switch (known) {
        case KnownClass::GlobalSave:
            return nrbf::kGlobalSaveClass;
        case KnownClass::Container:
            return nrbf::kContainerClass;
        default:
            return "System.Collections.Generic.List`1";
    }
}

// The position of a member in the returned array is its field number, the same number the field
// enums in nrbf_format.h name. parseClass stores these numbers and parseValues switches on them,
// so the arrays and enums must keep the same order.
std::span<const MemberLayout> schemaOf(KnownClass known) {
    switch (known) {
        case KnownClass::GlobalSave:
            return nrbf::kGlobalSaveMembers;
        case KnownClass::Container:
            return nrbf::kContainerMembers;
        default:
            return nrbf::kListMembers;
    }
}

// Must be used in one order: parse(), then resolve() once, then libraryName(). parse() checks the
// form of each record and files its content by kind and id; resolve() follows the references from
// the root. Two steps are needed because a reference may name an object defined further on. Texts
// stay views into the input until resolve() copies them, so the input must outlive the decoder.
class SaveDecoder {
  public:
    explicit SaveDecoder(std::span<const std::uint8_t> bytes) : in_(bytes) {}
    // arena_ points into firstBlock_ and the containers point to arena_, so a copy or move would
    // leave them tied to the old object.
    SaveDecoder(const SaveDecoder&) = delete;
    SaveDecoder& operator=(const SaveDecoder&) = delete;

    void parse() {
        parseHeader();
        while (true) {
            // Checked apart from the read so that a cut file is reported as lacking its end
            // record, not as ending inside a record type.
            if (in_.left() == 0) fail(in_.pos(), "the file ends before the end record");
            const std::size_t offset = in_.pos();
            const std::uint8_t type = in_.u8("record type");
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    parseLibrary();
                    break;
                case RecordType::ClassWithMembersAndTypes:
                    parseClass(true);
                    break;
                case RecordType::SystemClassWithMembersAndTypes:
                    parseClass(false);
                    break;
                case RecordType::ClassWithId:
                    parseClassWithId();
                    break;
                case RecordType::BinaryObjectString:
                    parseString();
                    break;
                case RecordType::BinaryArray:
                    parseArray();
                    break;
                case RecordType::MessageEnd:
                    // Trailing bytes are refused because the result has no place for them, and
                    // writing the save back would lose them.
                    if (in_.left() > 0) {
                        fail(in_.pos(), cat(in_.left(), " bytes follow the end record"));
                    }
                    return;
                default:
                    rejectRecord(offset, type);
            }
        }
    }

    // Moves data_ out at the end, so a second call would start from an emptied record.
    GlobalSaveData resolve() {
        // Checks the references of the whole stream, including those in objects that the root does
        // not reach, which the steps below would not visit.
        for (const Ref& ref : references_) {
            if (!findObject(ref.id)) {
                fail(ref.offset, cat("reference to object ", ref.id, ", which no record defines"));
            }
        }
        const Slot* rootSlot = findObject(rootId_);
        // Offset 1 is where the root id sits, right after the one-byte type of the stream header.
        if (rootSlot == nullptr) {
            fail(1, cat("the root object ", rootId_, " is not defined by any record"));
        }
        if (rootSlot->kind != Kind::Root) {
            fail(1, cat("the root object ", rootId_, " is ", className(rootSlot->kind),
                        ", not a Kestrel.GlobalSave"));
        }
        const RootObject& root = roots_[rootSlot->index];
        // A root from a system-class record has library id 0, which finds nothing, and the name
        // then stays empty.
        const Slot* library = ids_.find(root.libraryId);
        if (library != nullptr && library->kind == Kind::Library) {
            libraryName_ = std::string(libraries_[library->index]);
        }

        // container() holds a reference into this vector while it fills an entry. Each container
        // object gets at most one entry, so this reservation is never exceeded and the entries do
        // not move.
        data_.containers.reserve(containers_.size());
        // The order from here on decides who holds a shared text first and which index a container
        // gets: buildId, then the saveObjects items, then the list's slots. This is the order
        // GlobalSaveData describes, whatever order the records have in the stream.
        data_.buildId = text(root.buildId, kBuildIdText, 0, nullptr);
        data_.levelId = root.levelId;
        data_.gameTime = root.gameTime;
        data_.lastExitTime = SaveDateTime{root.lastExitTime};
        data_.lastFlushTime = root.lastFlushTime;
        data_.time = root.time;
        if (!root.saveObjects.isNull()) resolveArray(root.saveObjects);
        // Must follow resolveArray: when the list uses the saveObjects array itself, resolveList
        // copies the finished data_.saveObjects.
        if (!root.list.isNull()) resolveList(root.list, root.saveObjects);
        return std::move(data_);
    }

    const std::string& libraryName() const { return libraryName_; }

  private:
    void parseHeader() {
        if (in_.left() == 0) fail(0, "the file is empty");
        std::uint8_t type = in_.u8("stream header");
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            fail(0,
                 cat("not a save file: the first record has type ", type, ", not a stream header"));
        }
        rootId_ = in_.i32("stream header");
        if (rootId_ <= 0) fail(1, cat("root id ", rootId_, " is not positive"));
        in_.i32("stream header");  // header id: not used
        const std::size_t versionOffset = in_.pos();
        std::int32_t major = in_.i32("stream header");
        std::int32_t minor = in_.i32("stream header");
        if (major != 1 || minor != 0) {
            fail(versionOffset, cat("stream version ", major, ".", minor, " is not 1.0"));
        }
    }

    [[noreturn]] void rejectRecord(std::size_t offset, std::uint8_t type) {
        switch (static_cast<RecordType>(type)) {
            case RecordType::SerializedStreamHeader:
                fail(offset, "a second stream header");
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
                fail(offset, cat("record type ", type,
                                 " (a class without member types) is not used in save files"));
            case RecordType::MemberPrimitiveTyped:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
            case RecordType::MethodCall:
            case RecordType::MethodReturn:
                fail(offset, cat("record type ", type, " is not used in save files"));
            case RecordType::MemberReference:
            case RecordType::ObjectNull:
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                fail(offset,
                     cat("record type ", type, " (a reference or null) outside any object"));
            default:
                fail(offset, cat("unknown record type ", type));
        }
    }

    // Gives the id to the next object of the kind (or the next library); ids are unique over
    // the whole stream.
    void define(std::int32_t id, Offset idOffset, std::string_view what, Kind kind,
                std::size_t index, std::uint32_t layout = kNoLayout) {
        // IdTable::define turns the id into an array position without a check of its own, so zero
        // and negative ids have to stop here.
        if (id <= 0) fail(idOffset, cat(what, " id ", id, " is not positive"));
        Slot slot{static_cast<std::uint32_t>(index), layout, idOffset, kind};
        if (const Slot* earlier = ids_.define(id, slot)) {
            fail(idOffset,
                 cat("id ", id, " is defined twice (first at byte ", earlier->idOffset, ")"));
        }
    }

    // The object an id names; libraries are not objects.
    const Slot* findObject(std::int32_t id) const {
        const Slot* slot = ids_.find(id);
        return slot != nullptr && slot->kind != Kind::Library ? slot : nullptr;
    }

    // A library has to be defined before the record that names it, so this can be checked at once.
    // References to objects may point forward and wait for resolve().
    void requireLibrary(std::int32_t id, std::size_t offset) {
        const Slot* slot = ids_.find(id);
        if (slot == nullptr || slot->kind != Kind::Library) {
            fail(offset, cat("library id ", id, " names no earlier library record"));
        }
    }

    void parseLibrary() {
        const Offset idOffset = in_.pos();
        std::int32_t id = in_.i32("library record");
        std::string_view name = in_.text("library name");
        // The index is the list's size before the item is added, so define and the push belong
        // together, with nothing added to the same list in between. The other parse methods do the
        // same.
        define(id, idOffset, "library", Kind::Library, libraries_.size());
        libraries_.emplace_back(name);
    }

    // Serves both string records that stand alone and those inside a member value, where the
    // returned id becomes the reference.
    std::int32_t parseString() {
        const Offset idOffset = in_.pos();
        std::int32_t id = in_.i32("string record");
        std::string_view text = in_.text("string");
        define(id, idOffset, "string", Kind::String, strings_.size());
        strings_.push_back(StringObject{text, std::nullopt});
        return id;
    }

    // Class records carry their member names and types; both must be the save file's own.
    void parseClass(bool withLibrary) {
        const Offset idOffset = in_.pos();
        std::int32_t id = in_.i32("class record");
        const std::size_t nameOffset = in_.pos();
        std::string_view name = in_.text("class name");
        ClassLayout layout;
        if (name == nrbf::kGlobalSaveClass) {
            layout.known = KnownClass::GlobalSave;
        } else if (name == nrbf::kContainerClass) {
            // Only the start is compared, because the rest of a list's type name contains the
            // library name, which can differ from file to file.
            layout.known = KnownClass::Container;
        } else if (name.starts_with(nrbf::kListTypePrefix)) {
            layout.known = KnownClass::List;
        } else {
            fail(nameOffset, cat("unknown class ", quoted(name)));
        }
        const std::span<const MemberLayout> schema = schemaOf(layout.known);
        const std::string_view cls = knownName(layout.known);

        const std::size_t countOffset = in_.pos();
        std::int32_t count = in_.i32("member count");
        // The sign is tested first, since a negative count would turn into a huge number in the
        // cast. Together with the check for repeated names, an equal count means each member
        // appears exactly once, so parseValues leaves no field unread. It also keeps layout.fields
        // within its 8 places.
        if (count < 0 || static_cast<std::size_t>(count) != schema.size()) {
            fail(countOffset, cat(cls, " has ", count, " members, expected ", schema.size()));
        }
        std::array<bool, 8> seen{};
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t memberOffset = in_.pos();
            std::string_view member = in_.text("member name");
            std::size_t field = 0;
            while (field < schema.size() && schema[field].name != member)
                ++field;
            if (field == schema.size()) {
                fail(memberOffset, cat(cls, " has no member ", quoted(member)));
            }
            if (seen[field]) fail(memberOffset, cat("member ", quoted(member), " appears twice"));
            seen[field] = true;
            layout.fields[layout.count++] = static_cast<std::uint8_t>(field);
        }
        // The stream holds the type bytes of all members first and then the extra type information
        // of all members, so these are two loops and cannot be merged into one.
        for (std::size_t field : layout.inOrder()) {
            const std::size_t typeOffset = in_.pos();
            std::uint8_t type = in_.u8("member types");
            if (type > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                fail(typeOffset, cat("unknown binary type ", type));
            }
            if (type != static_cast<std::uint8_t>(schema[field].type)) {
                fail(typeOffset,
                     cat("member ", schema[field].name, " of ", cls, " has binary type ", type,
                         ", expected ", static_cast<std::uint8_t>(schema[field].type)));
            }
        }
        for (std::size_t field : layout.inOrder())
            parseTypeInfo(schema[field], cls);
        if (withLibrary) {
            const std::size_t libraryOffset = in_.pos();
            layout.libraryId = in_.i32("library id");
            requireLibrary(layout.libraryId, libraryOffset);
        }
        // The layout must be stored before the values are read: parseValues gets it by index, and
        // the slot it defines keeps that index for later ClassWithId records.
        const auto layoutIndex = static_cast<std::uint32_t>(layouts_.size());
        layouts_.push_back(layout);
        parseValues(id, idOffset, layoutIndex, true);
    }

    void parseTypeInfo(const MemberLayout& member, std::string_view cls) {
        const std::size_t offset = in_.pos();
        switch (member.type) {
            case BinaryType::Primitive: {
                std::uint8_t primitive = in_.u8("member type info");
                if (!nrbf::isKnownPrimitive(primitive)) {
                    fail(offset, cat("unknown primitive type ", primitive));
                }
                if (primitive != static_cast<std::uint8_t>(member.primitive)) {
                    fail(offset,
                         cat("member ", member.name, " of ", cls, " has primitive type ", primitive,
                             ", expected ", static_cast<std::uint8_t>(member.primitive)));
                }
                break;
            }
            case BinaryType::SystemClass: {
                std::string_view type = in_.text("member type name");
                // A system class is named without a library id after it, unlike the Class case
                // below. Reading one here would shift everything that follows by four bytes.
                if (!type.starts_with(member.typeName)) {
                    fail(offset, cat("member ", member.name, " of ", cls, " has type ",
                                     quoted(type), ", expected ", quoted(member.typeName)));
                }
                break;
            }
            case BinaryType::Class: {
                std::string_view type = in_.text("member type name");
                if (type != member.typeName) {
                    fail(offset, cat("member ", member.name, " of ", cls, " has type ",
                                     quoted(type), ", expected ", quoted(member.typeName)));
                }
                const std::size_t libraryOffset = in_.pos();
                requireLibrary(in_.i32("library id"), libraryOffset);
                break;
            }
            default:
                break;  // String: no further info
        }
    }

    void parseClassWithId() {
        const Offset idOffset = in_.pos();
        std::int32_t id = in_.i32("class record");
        const std::size_t metadataOffset = in_.pos();
        std::int32_t metadataId = in_.i32("metadata id");
        const Slot* metadata = ids_.find(metadataId);
        // The id must name a record that brought its own member types. An object that itself
        // borrowed a layout has kNoLayout and is refused, as are strings, arrays and libraries. An
        // id that names the present record is refused too, since it is not defined yet.
        if (metadata == nullptr || metadata->layout == kNoLayout) {
            fail(metadataOffset, cat("metadata id ", metadataId,
                                     " names no earlier class record with member types"));
        }
        // The layout index is passed by value; the slot behind `metadata` may move when
        // parseValues defines the new id.
        parseValues(id, idOffset, metadata->layout, false);
    }

    // A string, class or array member: a string record in place, a reference or null.
    Ref reference(bool allowString, std::string_view member) {
        const Offset offset = in_.pos();
        const std::uint8_t type = in_.u8(member);
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryObjectString:
                if (!allowString) fail(offset, cat("member ", member, " holds a string"));
                // The string has just been defined by its own record, so it needs no entry in
                // references_. The offset is that of the record's type byte, as for the other two
                // forms.
                return Ref{parseString(), offset};
            case RecordType::MemberReference:
                return referenceId(offset);
            case RecordType::ObjectNull:
                return Ref{0, offset};
            default:
                fail(offset, cat("member ", member, " holds record type ", type,
                                 ", expected a reference or null"));
        }
    }

    Ref referenceId(Offset offset) {
        const Offset idOffset = in_.pos();
        std::int32_t id = in_.i32("reference");
        if (id <= 0) fail(idOffset, cat("reference to id ", id, ", which is not positive"));
        Ref ref{id, offset};
        references_.push_back(ref);
        return ref;
    }

    bool boolean(std::string_view member) {
        const std::size_t offset = in_.pos();
        std::uint8_t value = in_.u8(member);
        // The field is kept as a bool, which could not give back another byte value when the save
        // is written again.
        if (value > 1) fail(offset, cat("member ", member, " holds boolean value ", value));
        return value == 1;
    }

    // The values of a class record laid out by layouts_[layoutIndex], its own layout or that of
    // an earlier record. The object is defined once its members are known and before its
    // values, which may hold strings with ids of their own.
    void parseValues(std::int32_t id, Offset idOffset, std::uint32_t layoutIndex, bool ownsLayout) {
        // Only the record that declared the types may serve as metadata for later ones, so an
        // object with a borrowed layout is stored without one.
        const std::uint32_t ownLayout = ownsLayout ? layoutIndex : kNoLayout;
        const ClassLayout& layout = layouts_[layoutIndex];  // layouts_ does not grow in here
        const Kind kind = kindOf(layout.known);
        switch (kind) {
            case Kind::Root: {
                // The index is right although the object is added only after its values: the
                // values can add strings and references, but no further object of this kind.
                define(id, idOffset, "object", kind, roots_.size(), ownLayout);
                RootObject r;
                r.libraryId = layout.libraryId;
                for (std::size_t field : layout.inOrder()) {
                    std::string_view name = nrbf::kGlobalSaveMembers[field].name;
                    switch (field) {
                        case nrbf::kBuildIdField:
                            r.buildId = reference(true, name);
                            break;
                        case nrbf::kLevelIdField:
                            r.levelId = in_.i32(name);
                            break;
                        case nrbf::kSaveObjectsField:
                            r.saveObjects = reference(false, name);
                            break;
                        case nrbf::kSaveObjectsListField:
                            r.list = reference(false, name);
                            break;
                        case nrbf::kGameTimeField:
                            r.gameTime = in_.f32(name);
                            break;
                        case nrbf::kLastExitTimeField:
                            // Taken as the raw 64 bits, so the kind bits survive unchanged;
                            // SaveDateTime splits them when asked.
                            r.lastExitTime = in_.u64(name);
                            break;
                        case nrbf::kLastFlushTimeField:
                            r.lastFlushTime = in_.f32(name);
                            break;
                        // Field numbers come from the schema, so the one left over here is
                        // kTimeField. A member added to the schema needs its own case, or it would
                        // be read as the time. The defaults in the two cases below work the same
                        // way.
                        default:
                            r.time = in_.f32(name);
                            break;
                    }
                }
                roots_.push_back(r);
                break;
            }
            case Kind::Container: {
                define(id, idOffset, "object", kind, containers_.size(), ownLayout);
                ContainerObject c;
                for (std::size_t field : layout.inOrder()) {
                    std::string_view name = nrbf::kContainerMembers[field].name;
                    switch (field) {
                        case nrbf::kHashField:
                            c.hash = in_.i32(name);
                            break;
                        case nrbf::kJsonField:
                            c.json = reference(true, name);
                            break;
                        default:
                            c.restored = boolean(name);
                            break;
                    }
                }
                containers_.push_back(c);
                break;
            }
            default: {
                define(id, idOffset, "object", kind, lists_.size(), ownLayout);
                ListObject l;
                for (std::size_t field : layout.inOrder()) {
                    std::string_view name = nrbf::kListMembers[field].name;
                    switch (field) {
                        case nrbf::kItemsField:
                            l.items = reference(false, name);
                            break;
                        case nrbf::kSizeField:
                            l.sizeOffset = in_.pos();
                            l.size = in_.i32(name);
                            break;
                        default:
                            l.version = in_.i32(name);
                            break;
                    }
                }
                lists_.push_back(l);
                break;
            }
        }
    }

    void parseArray() {
        const Offset idOffset = in_.pos();
        std::int32_t id = in_.i32("array record");
        const std::size_t kindOffset = in_.pos();
        std::uint8_t kind = in_.u8("array kind");
        if (kind != 0) {
            fail(kindOffset,
                 cat("array kind ", kind, " is not used in save files (only 0, single)"));
        }
        const std::size_t rankOffset = in_.pos();
        std::int32_t rank = in_.i32("array rank");
        if (rank != 1) fail(rankOffset, cat("array rank ", rank, ", expected 1"));
        const std::size_t lengthOffset = in_.pos();
        std::int32_t length = in_.i32("array length");
        if (length < 0) fail(lengthOffset, cat("array length ", length, " is negative"));
        const std::size_t typeOffset = in_.pos();
        std::uint8_t itemType = in_.u8("array item type");
        if (itemType != static_cast<std::uint8_t>(BinaryType::Class)) {
            fail(typeOffset, cat("array item binary type ", itemType, ", expected 4 (a class)"));
        }
        const std::size_t nameOffset = in_.pos();
        std::string_view itemClass = in_.text("array item type name");
        // This is the name of the item class, without the "[]" that the members' declared type
        // carries.
        if (itemClass != nrbf::kContainerClass) {
            fail(nameOffset,
                 cat("array of ", quoted(itemClass), ", expected ", quoted(nrbf::kContainerClass)));
        }
        const std::size_t libraryOffset = in_.pos();
        requireLibrary(in_.i32("library id"), libraryOffset);
        define(id, idOffset, "array", Kind::Array, arrays_.size());

        // The arena has to be passed by hand. ArrayObject has no allocator type, so arrays_ does
        // not hand its own memory resource on, and the runs would otherwise come from the default
        // one.
        ArrayObject array{length, std::pmr::vector<ArrayRun>(&arena_)};
        // Each reference takes 5 bytes: no more runs than that fit in what is left.
        array.runs.reserve(std::min<std::size_t>(static_cast<std::size_t>(length), in_.left() / 5));
        std::int32_t filled = 0;
        while (filled < length) {
            const Offset itemOffset = in_.pos();
            const std::uint8_t type = in_.u8("array items");
            std::int32_t nulls = 0;
            switch (static_cast<RecordType>(type)) {
                case RecordType::MemberReference:
                    array.runs.push_back(ArrayRun{referenceId(itemOffset), 0, itemOffset});
                    ++filled;
                    // Goes on with the next item; the checks below the switch are for null runs
                    // only.
                    continue;
                case RecordType::ObjectNull:
                    nulls = 1;
                    break;
                case RecordType::ObjectNullMultiple256:
                    nulls = in_.u8("null run");
                    break;
                case RecordType::ObjectNullMultiple:
                    nulls = in_.i32("null run");
                    break;
                case RecordType::BinaryObjectString:
                    fail(itemOffset, "array item is a string, expected a container");
                default:
                    fail(itemOffset, cat("array item has record type ", type,
                                         ", expected a reference or null"));
            }
            // A run of 0 would be stored with nulls at 0, which marks a reference, and would later
            // be read as one to object 0.
            if (nulls <= 0) fail(itemOffset, cat("null run of ", nulls));
            // Compared by subtraction because filled + nulls could overflow 32 bits. With length
            // 10 and 4 items filled, a run of 6 is accepted and a run of 7 refused. It also keeps
            // the sum in the merge below within the array length.
            if (nulls > length - filled) {
                fail(itemOffset, cat("a run of ", nulls, " nulls goes past the end of the array (",
                                     length - filled, " of ", length, " items left)"));
            }
            // Neighbouring null runs become one, however the file splits them: a run of 3 and then
            // a single null are kept as one run of 4, at the offset of the first.
            if (!array.runs.empty() && array.runs.back().nulls > 0) {
                array.runs.back().nulls += nulls;
            } else {
                array.runs.push_back(ArrayRun{Ref{}, nulls, itemOffset});
            }
            filled += nulls;
        }
        arrays_.push_back(std::move(array));
    }

    // The slot of the object a reference names, which must be of the kind; `what` says where
    // the reference sits.
    const Slot& objectAt(const Ref& ref, Kind kind, std::string_view what,
                         std::string_view expected) const {
        const Slot* slot = findObject(ref.id);
        if (slot == nullptr || slot->kind != kind) wrongObject(ref, what, expected);
        return *slot;
    }

    [[noreturn]] void wrongObject(const Ref& ref, std::string_view what,
                                  std::string_view expected) const {
        const Slot* slot = findObject(ref.id);
        if (slot == nullptr) {
            fail(ref.offset, cat("reference to object ", ref.id, ", which no record defines"));
        }
        fail(ref.offset, cat(what, " refers to object ", ref.id, ", which is ",
                             className(slot->kind), ", not ", expected));
    }

    // A text member of the root (owner 0) or of container `owner`. The first holder of a text
    // takes the string; later holders copy it from there and are linked to it.
    std::optional<std::string> text(const Ref& ref, std::size_t holder, std::int32_t owner,
                                    std::optional<std::size_t>* sameAs) {
        // A null text and an empty one stay different values in the result.
        if (ref.isNull()) return std::nullopt;
        const Slot* slot = findObject(ref.id);
        if (slot == nullptr || slot->kind != Kind::String) {
            wrongObject(ref, owner == 0 ? std::string("buildId") : cat("json of container ", owner),
                        "a string");
        }
        StringObject& s = strings_[slot->index];
        // A text met before has been handed to its first holder; copy it from there.
        if (s.holder) {
            // The link names the first holder, not the latest one. If containers 0, 3 and 5 refer
            // to the same string, both 3 and 5 are linked to 0. The caller passes null for
            // buildId, which is resolved first and so has no earlier holder.
            if (sameAs != nullptr) *sameAs = *s.holder;
            return *s.holder == kBuildIdText ? data_.buildId : data_.containers[*s.holder].json;
        }
        // Empty texts are one shared object in the runtime anyway; only others are linked.
        if (!s.text.empty()) s.holder = holder;
        return std::string(s.text);
    }

    // A container by reference from slot `item` of an array; the first time it is met it gets
    // the next table index. Messages are built only on failure: this runs for every slot.
    std::size_t container(const Ref& ref, std::string_view array, std::size_t item) {
        const Slot* slot = findObject(ref.id);
        if (slot == nullptr || slot->kind != Kind::Container) {
            wrongObject(ref, cat(array, " item ", item), "a Kestrel.SavedDataContainer");
        }
        ContainerObject& c = containers_[slot->index];
        // Keeps one entry per object. With saveObjects [7, 9] and list slots [7, 9, null, null],
        // the table has two entries, saveObjects becomes {0, 1} and the slots {0, 1, nullopt,
        // nullopt}.
        if (c.tableIndex != kNone) return c.tableIndex;
        const std::size_t tableIndex = data_.containers.size();
        c.tableIndex = tableIndex;
        // Room for every container was reserved: the reference stays valid.
        SavedContainerData& d = data_.containers.emplace_back();
        d.hash = c.hash;
        d.restored = c.restored;
        // The entry's own index goes in as the holder, so a later container with the same string
        // copies from and links to this entry.
        d.json = text(c.json, tableIndex, ref.id, &d.jsonSameAs);
        return tableIndex;
    }

    void resolveArray(const Ref& ref) {
        const Slot& slot = objectAt(ref, Kind::Array, "saveObjects", "an array");
        const ArrayObject& array = arrays_[slot.index];
        if (static_cast<std::size_t>(array.length) > kMaxSaveListCapacity) {
            fail(ref.offset, cat("saveObjects has ", array.length, " items, above the limit ",
                                 kMaxSaveListCapacity));
        }
        std::vector<std::size_t> items;
        items.reserve(array.runs.size());
        for (const ArrayRun& run : array.runs) {
            if (run.nulls > 0) {
                // saveObjects has no form for an empty item, unlike the list's slots. Each earlier
                // run was one reference, so items.size() is the position of the first null.
                fail(run.offset, cat("saveObjects item ", items.size(), " is null"));
            }
            items.push_back(container(run.item, "saveObjects", items.size()));
        }
        data_.saveObjects = std::move(items);
    }

    void resolveList(const Ref& ref, const Ref& saveObjects) {
        const Slot& slot = objectAt(ref, Kind::List, "saveObjectsList", "a list");
        const ListObject& list = lists_[slot.index];
        if (list.items.isNull()) fail(list.items.offset, "saveObjectsList._items is null");
        SaveObjectListData out;
        out.size = list.size;
        out.version = list.version;
        // Compares ids, not contents: two separate arrays with equal items are not the same
        // object, and the flag has to stay false for them so that a rewrite keeps both.
        if (!saveObjects.isNull() && list.items.id == saveObjects.id) {
            // The very array saveObjects holds; resolveArray has checked it already.
            out.itemsAreSaveObjects = true;
            out.items.assign(data_.saveObjects->begin(), data_.saveObjects->end());
        } else {
            const Slot& itemsSlot =
                objectAt(list.items, Kind::Array, "saveObjectsList._items", "an array");
            const ArrayObject& array = arrays_[itemsSlot.index];
            // Must come before the reserve and the inserts. A null run of a few bytes can claim up
            // to 2^31-1 slots, and this is where runs are first spread out into real ones.
            if (static_cast<std::size_t>(array.length) > kMaxSaveListCapacity) {
                fail(list.items.offset, cat("saveObjectsList capacity ", array.length,
                                            " is above the limit ", kMaxSaveListCapacity));
            }
            out.items.reserve(static_cast<std::size_t>(array.length));
            for (const ArrayRun& run : array.runs) {
                if (run.nulls > 0) {
                    out.items.insert(out.items.end(), static_cast<std::size_t>(run.nulls),
                                     std::nullopt);
                } else {
                    out.items.emplace_back(
                        container(run.item, "saveObjectsList._items", out.items.size()));
                }
            }
        }
        // Negative sizes go first, since the cast in the next check would make them huge and the
        // message misleading. The size may be below the number of slots: 2 with a capacity of 4 is
        // normal for a growable list.
        if (list.size < 0) fail(list.sizeOffset, cat("list _size ", list.size, " is negative"));
        if (static_cast<std::size_t>(list.size) > out.items.size()) {
            fail(list.sizeOffset, cat("list _size ", list.size,
                                      " is larger than its _items length ", out.items.size()));
        }
        data_.saveObjectsList = std::move(out);
    }

    // The order of these members matters. in_ must be ready before ids_ asks it for the file size,
    // and firstBlock_ and arena_ must come before what allocates from them, so that they are also
    // destroyed after it.
    Cursor in_;
    std::int32_t rootId_ = 0;
    // What the decoder keeps while it works lives in one arena, freed in one go; a small save
    // fits in the part on the stack. Thousands of small records would otherwise cost as much in
    // the allocator as in decoding.
    std::array<std::byte, 8192> firstBlock_;
    std::pmr::monotonic_buffer_resource arena_{firstBlock_.data(), firstBlock_.size()};
    IdTable ids_{in_.left(), &arena_};
    // Objects of each kind in stream order; slots index these.
    std::pmr::vector<std::string_view> libraries_{&arena_};
    std::pmr::vector<ClassLayout> layouts_{&arena_};
    std::pmr::vector<RootObject> roots_{&arena_};
    std::pmr::vector<ContainerObject> containers_{&arena_};
    std::pmr::vector<ListObject> lists_{&arena_};
    std::pmr::vector<ArrayObject> arrays_{&arena_};
    std::pmr::vector<StringObject> strings_{&arena_};
    // The non-null references read from reference records, kept so that resolve() can check that
    // each names a defined object.
    std::pmr::vector<Ref> references_{&arena_};

    GlobalSaveData data_;
    std::string libraryName_;
};

}  // namespace

// Does not let a decoding failure out as an exception: the result then has no data, and `error`
// says why. On success the texts in the result are copies, so the caller may release `bytes`
// afterwards.
SaveDecodeResult decodeGlobalSave(std::span<const std::uint8_t> bytes) {
    SaveDecodeResult result;
    // Positions are kept in 32 bits throughout the decoder, so this has to be ruled out before one
    // is built.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        result.error =
            cat("byte 0: the file has ", bytes.size(), " bytes, more than any save file (4 GiB)");
        return result;
    }
    try {
        SaveDecoder decoder(bytes);
        decoder.parse();
        result.data = decoder.resolve();
        result.libraryName = decoder.libraryName();
    } catch (const DecodeError& e) {
        // The data can already be set when an exception arrives, because copying the library name
        // after resolve() can still run out of memory. Resetting it keeps a failed result without
        // data.
        result.data.reset();
        result.error = cat("byte ", e.offset, ": ", e.message);
    } catch (const std::bad_alloc&) {
        result.data.reset();
        result.error = "not enough memory to decode the save";
    } catch (const std::exception& e) {
        result.data.reset();
        result.error = cat("could not decode the save: ", std::string_view(e.what()));
    }
    return result;
}

}  // namespace Kestrel
