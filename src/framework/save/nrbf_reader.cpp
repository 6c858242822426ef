#include "framework/save/nrbf_reader.h"

#include <algorithm>
#include <bit>
#include <concepts>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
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

struct DecodeError {
    std::size_t offset;
    std::string message;
};

void append(std::string& s, std::string_view part) {
    s += part;
}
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

[[noreturn]] void fail(std::size_t offset, std::string message) {
    throw DecodeError{offset, std::move(message)};
}

// Names from the file in messages, cut short (on a character boundary) when long.
std::string quoted(std::string_view name) {
    constexpr std::size_t kMax = 64;
    if (name.size() <= kMax) return cat("\"", name, "\"");
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<std::uint8_t>(name[cut]) & 0xC0u) == 0x80u)
        --cut;
    return cat("\"", name.substr(0, cut), "...\"");
}

class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t pos() const { return pos_; }
    std::size_t left() const { return bytes_.size() - pos_; }

    std::uint8_t u8(std::string_view what) {
        need(1, what);
        return bytes_[pos_++];
    }
    std::uint32_t u32(std::string_view what) {
        need(4, what);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += 4;
        return v;
    }
    std::int32_t i32(std::string_view what) { return static_cast<std::int32_t>(u32(what)); }
    std::uint64_t u64(std::string_view what) {
        need(8, what);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += 8;
        return v;
    }
    float f32(std::string_view what) { return std::bit_cast<float>(u32(what)); }

    // A byte count in 7-bit groups (at most 5 bytes, at most 2^31-1), then that many bytes of
    // UTF-8.
    std::string text(std::string_view what) {
        const std::size_t start = pos_;
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            if (i == 5) fail(start, cat(what, ": the length prefix is longer than 5 bytes"));
            std::uint8_t b = u8(what);
            length |= std::uint64_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80u) == 0) break;
        }
        if (length > 0x7FFFFFFFu) fail(start, cat(what, ": length ", length, " is above 2^31-1"));
        if (length > left()) {
            fail(start, cat(what, ": a text of ", length, " bytes runs past the end of the file (",
                            left(), " bytes left)"));
        }
        std::string_view raw(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        std::size_t bad = findInvalidUtf8(raw);
        if (bad != std::string_view::npos) fail(pos_ + bad, cat(what, " is not valid UTF-8"));
        pos_ += length;
        return std::string(raw);
    }

  private:
    void need(std::size_t count, std::string_view what) {
        if (left() < count) {
            fail(pos_, cat("the file ends inside ", what, " (", count, " bytes needed, ", left(),
                           " left)"));
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// A member value or array item that names another object; id 0 is null.
struct Ref {
    std::int32_t id = 0;
    std::size_t offset = 0;  // where the record holding it starts
    bool isNull() const { return id == 0; }
};

struct ClassLayout {
    KnownClass known;
    std::vector<std::size_t> fields;  // field number of each member, in stream order
    std::int32_t libraryId = 0;       // 0 for a system-class record
};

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
};
struct ListObject {
    Ref items;
    std::int32_t size = 0;
    std::int32_t version = 0;
    std::size_t sizeOffset = 0;
};
// Items as read: a reference, or a run of nulls. Kept in runs so that memory follows the bytes
// read, not the length a record claims.
struct ArrayRun {
    Ref item;
    std::int32_t nulls = 0;
    std::size_t offset = 0;
};
struct ArrayObject {
    std::int32_t length = 0;
    std::vector<ArrayRun> runs;
};
struct StringObject {
    std::string text;
};
using Object = std::variant<RootObject, ContainerObject, ListObject, ArrayObject, StringObject>;

struct Entry {
    std::int32_t id;
    std::size_t offset;
    Object object;
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

const char* className(const Object& object) {
    switch (object.index()) {
        case 0:
            return "a Kestrel.GlobalSave";
        case 1:
            return "a Kestrel.SavedDataContainer";
        case 2:
            return "a list";
        case 3:
            return "an array";
        default:
            return "a string";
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

class SaveDecoder {
  public:
    explicit SaveDecoder(std::span<const std::uint8_t> bytes) : in_(bytes) {
        // A save object and its text take 40 bytes or more; a guess from the size saves regrowing.
        const std::size_t guess = std::min<std::size_t>(bytes.size() / 40, 1 << 16);
        objects_.reserve(guess);
        definitions_.reserve(guess);
    }

    void parse() {
        parseHeader();
        while (true) {
            if (in_.left() == 0) fail(in_.pos(), "the file ends before the end record");
            const std::size_t offset = in_.pos();
            const std::uint8_t type = in_.u8("record type");
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    parseLibrary();
                    break;
                case RecordType::ClassWithMembersAndTypes:
                    parseClass(offset, true);
                    break;
                case RecordType::SystemClassWithMembersAndTypes:
                    parseClass(offset, false);
                    break;
                case RecordType::ClassWithId:
                    parseClassWithId(offset);
                    break;
                case RecordType::BinaryObjectString:
                    parseString(offset);
                    break;
                case RecordType::BinaryArray:
                    parseArray(offset);
                    break;
                case RecordType::MessageEnd:
                    if (in_.left() > 0) {
                        fail(in_.pos(), cat(in_.left(), " bytes follow the end record"));
                    }
                    buildIndex();
                    return;
                default:
                    rejectRecord(offset, type);
            }
        }
    }

    GlobalSaveData resolve() {
        for (const Ref& ref : references_) {
            if (position(ref.id) == kNone) {
                fail(ref.offset, cat("reference to object ", ref.id, ", which no record defines"));
            }
        }
        const std::size_t rootAt = position(rootId_);
        if (rootAt == kNone) {
            fail(1, cat("the root object ", rootId_, " is not defined by any record"));
        }
        const auto* root = std::get_if<RootObject>(&objects_[rootAt].object);
        if (root == nullptr) {
            fail(1, cat("the root object ", rootId_, " is ", className(objects_[rootAt].object),
                        ", not a Kestrel.GlobalSave"));
        }
        tableIndex_.assign(objects_.size(), kNone);
        textHolder_.assign(objects_.size(), std::nullopt);
        if (auto lib = libraries_.find(root->libraryId); lib != libraries_.end()) {
            libraryName_ = lib->second;
        }

        data_.buildId = text(root->buildId, kBuildIdText, 0, nullptr);
        data_.levelId = root->levelId;
        data_.gameTime = root->gameTime;
        data_.lastExitTime = SaveDateTime{root->lastExitTime};
        data_.lastFlushTime = root->lastFlushTime;
        data_.time = root->time;
        if (!root->saveObjects.isNull()) resolveArray(root->saveObjects);
        if (!root->list.isNull()) resolveList(root->list, root->saveObjects);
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

    // Ids are checked for uniqueness once the whole stream is read (see buildIndex).
    void define(std::int32_t id, std::size_t offset, std::string_view what) {
        if (id <= 0) fail(offset, cat(what, " id ", id, " is not positive"));
        definitions_.emplace_back(id, offset);
    }

    // Sorted ids for lookups, and the check that no id is defined twice.
    void buildIndex() {
        std::sort(definitions_.begin(), definitions_.end());
        for (std::size_t i = 1; i < definitions_.size(); ++i) {
            if (definitions_[i].first == definitions_[i - 1].first) {
                fail(definitions_[i].second,
                     cat("id ", definitions_[i].first, " is defined twice (first at byte ",
                         definitions_[i - 1].second, ")"));
            }
        }
        index_.reserve(objects_.size());
        for (std::size_t i = 0; i < objects_.size(); ++i)
            index_.emplace_back(objects_[i].id, i);
        std::sort(index_.begin(), index_.end());
    }

    // Where the object with this id sits in objects_, or kNone.
    std::size_t position(std::int32_t id) const {
        auto it =
            std::lower_bound(index_.begin(), index_.end(), std::make_pair(id, std::size_t{0}));
        return it != index_.end() && it->first == id ? it->second : kNone;
    }

    void requireLibrary(std::int32_t id, std::size_t offset) {
        if (!libraries_.contains(id)) {
            fail(offset, cat("library id ", id, " names no earlier library record"));
        }
    }

    void parseLibrary() {
        const std::size_t idOffset = in_.pos();
        std::int32_t id = in_.i32("library record");
        std::string name = in_.text("library name");
        define(id, idOffset, "library");
        libraries_.emplace(id, std::move(name));
    }

    std::int32_t parseString(std::size_t offset) {
        const std::size_t idOffset = in_.pos();
        std::int32_t id = in_.i32("string record");
        std::string text = in_.text("string");
        define(id, idOffset, "string");
        objects_.push_back(Entry{id, offset, StringObject{std::move(text)}});
        return id;
    }

    // Class records carry their member names and types; both must be the save file's own.
    void parseClass(std::size_t offset, bool withLibrary) {
        const std::size_t idOffset = in_.pos();
        std::int32_t id = in_.i32("class record");
        const std::size_t nameOffset = in_.pos();
        std::string name = in_.text("class name");
        ClassLayout layout{KnownClass::GlobalSave, {}, 0};
        if (name == nrbf::kGlobalSaveClass) {
            layout.known = KnownClass::GlobalSave;
        } else if (name == nrbf::kContainerClass) {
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
        if (count < 0 || static_cast<std::size_t>(count) != schema.size()) {
            fail(countOffset, cat(cls, " has ", count, " members, expected ", schema.size()));
        }
        std::vector<bool> seen(schema.size(), false);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t memberOffset = in_.pos();
            std::string member = in_.text("member name");
            std::size_t field = 0;
            while (field < schema.size() && schema[field].name != member)
                ++field;
            if (field == schema.size()) {
                fail(memberOffset, cat(cls, " has no member ", quoted(member)));
            }
            if (seen[field]) fail(memberOffset, cat("member ", quoted(member), " appears twice"));
            seen[field] = true;
            layout.fields.push_back(field);
        }
        for (std::size_t field : layout.fields) {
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
        for (std::size_t field : layout.fields)
            parseTypeInfo(schema[field], cls);
        if (withLibrary) {
            const std::size_t libraryOffset = in_.pos();
            layout.libraryId = in_.i32("library id");
            requireLibrary(layout.libraryId, libraryOffset);
        }
        define(id, idOffset, "object");
        layouts_.emplace(id, layout);
        parseValues(id, offset, layout);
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
                std::string type = in_.text("member type name");
                if (!type.starts_with(member.typeName)) {
                    fail(offset, cat("member ", member.name, " of ", cls, " has type ",
                                     quoted(type), ", expected ", quoted(member.typeName)));
                }
                break;
            }
            case BinaryType::Class: {
                std::string type = in_.text("member type name");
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

    void parseClassWithId(std::size_t offset) {
        const std::size_t idOffset = in_.pos();
        std::int32_t id = in_.i32("class record");
        const std::size_t metadataOffset = in_.pos();
        std::int32_t metadataId = in_.i32("metadata id");
        auto it = layouts_.find(metadataId);
        if (it == layouts_.end()) {
            fail(metadataOffset, cat("metadata id ", metadataId,
                                     " names no earlier class record with member types"));
        }
        define(id, idOffset, "object");
        parseValues(id, offset, it->second);  // layouts_ does not change while values are read
    }

    // A string, class or array member: a string record in place, a reference or null.
    Ref reference(bool allowString, std::string_view member) {
        const std::size_t offset = in_.pos();
        const std::uint8_t type = in_.u8(member);
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryObjectString:
                if (!allowString) fail(offset, cat("member ", member, " holds a string"));
                return Ref{parseString(offset), offset};
            case RecordType::MemberReference:
                return referenceId(offset);
            case RecordType::ObjectNull:
                return Ref{0, offset};
            default:
                fail(offset, cat("member ", member, " holds record type ", type,
                                 ", expected a reference or null"));
        }
    }

    Ref referenceId(std::size_t offset) {
        const std::size_t idOffset = in_.pos();
        std::int32_t id = in_.i32("reference");
        if (id <= 0) fail(idOffset, cat("reference to id ", id, ", which is not positive"));
        Ref ref{id, offset};
        references_.push_back(ref);
        return ref;
    }

    bool boolean(std::string_view member) {
        const std::size_t offset = in_.pos();
        std::uint8_t value = in_.u8(member);
        if (value > 1) fail(offset, cat("member ", member, " holds boolean value ", value));
        return value == 1;
    }

    void parseValues(std::int32_t id, std::size_t offset, const ClassLayout& layout) {
        switch (layout.known) {
            case KnownClass::GlobalSave: {
                RootObject r;
                r.libraryId = layout.libraryId;
                for (std::size_t field : layout.fields) {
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
                            r.lastExitTime = in_.u64(name);
                            break;
                        case nrbf::kLastFlushTimeField:
                            r.lastFlushTime = in_.f32(name);
                            break;
                        default:
                            r.time = in_.f32(name);
                            break;
                    }
                }
                objects_.push_back(Entry{id, offset, r});
                break;
            }
            case KnownClass::Container: {
                ContainerObject c;
                for (std::size_t field : layout.fields) {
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
                objects_.push_back(Entry{id, offset, c});
                break;
            }
            case KnownClass::List: {
                ListObject l;
                for (std::size_t field : layout.fields) {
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
                objects_.push_back(Entry{id, offset, l});
                break;
            }
        }
    }

    void parseArray(std::size_t offset) {
        const std::size_t idOffset = in_.pos();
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
        std::string itemClass = in_.text("array item type name");
        if (itemClass != nrbf::kContainerClass) {
            fail(nameOffset,
                 cat("array of ", quoted(itemClass), ", expected ", quoted(nrbf::kContainerClass)));
        }
        const std::size_t libraryOffset = in_.pos();
        requireLibrary(in_.i32("library id"), libraryOffset);
        define(id, idOffset, "array");

        ArrayObject array;
        array.length = length;
        std::int32_t filled = 0;
        while (filled < length) {
            const std::size_t itemOffset = in_.pos();
            const std::uint8_t type = in_.u8("array items");
            std::int32_t nulls = 0;
            switch (static_cast<RecordType>(type)) {
                case RecordType::MemberReference:
                    array.runs.push_back(ArrayRun{referenceId(itemOffset), 0, itemOffset});
                    ++filled;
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
            if (nulls <= 0) fail(itemOffset, cat("null run of ", nulls));
            if (nulls > length - filled) {
                fail(itemOffset, cat("a run of ", nulls, " nulls goes past the end of the array (",
                                     length - filled, " of ", length, " items left)"));
            }
            if (!array.runs.empty() && array.runs.back().nulls > 0) {
                array.runs.back().nulls += nulls;
            } else {
                array.runs.push_back(ArrayRun{Ref{}, nulls, itemOffset});
            }
            filled += nulls;
        }
        objects_.push_back(Entry{id, offset, std::move(array)});
    }

    // The object a reference names, which must be a T; `what` says where the reference sits.
    template <typename T>
    const T& objectAt(const Ref& ref, std::string_view what, std::string_view expected) {
        const T* object = find<T>(ref);
        if (object == nullptr) wrongObject(ref, what, expected);
        return *object;
    }

    template <typename T>
    T* find(const Ref& ref) {
        std::size_t at = position(ref.id);
        return at == kNone ? nullptr : std::get_if<T>(&objects_[at].object);
    }

    [[noreturn]] void wrongObject(const Ref& ref, std::string_view what,
                                  std::string_view expected) const {
        std::size_t at = position(ref.id);
        if (at == kNone) {
            fail(ref.offset, cat("reference to object ", ref.id, ", which no record defines"));
        }
        fail(ref.offset, cat(what, " refers to object ", ref.id, ", which is ",
                             className(objects_[at].object), ", not ", expected));
    }

    // A text member of the root (owner 0) or of container `owner`. The first holder of a text
    // takes the string; later holders copy it from there and are linked to it.
    std::optional<std::string> text(const Ref& ref, std::size_t holder, std::int32_t owner,
                                    std::optional<std::size_t>* sameAs) {
        if (ref.isNull()) return std::nullopt;
        const std::size_t at = position(ref.id);
        StringObject* s = at == kNone ? nullptr : std::get_if<StringObject>(&objects_[at].object);
        if (s == nullptr) {
            wrongObject(ref, owner == 0 ? std::string("buildId") : cat("json of container ", owner),
                        "a string");
        }
        // A text met before has been handed to its first holder; copy it from there.
        if (const std::optional<std::size_t> first = textHolder_[at]) {
            if (sameAs != nullptr) *sameAs = *first;
            return *first == kBuildIdText ? data_.buildId : data_.containers[*first].json;
        }
        // Empty texts are one shared object in the runtime anyway; only others are linked.
        if (s->text.empty()) return std::string();
        textHolder_[at] = holder;
        return std::move(s->text);
    }

    // A container by reference from slot `item` of an array; the first time it is met it gets
    // the next table index. Messages are built only on failure: this runs for every slot.
    std::size_t container(const Ref& ref, std::string_view array, std::size_t item) {
        const std::size_t at = position(ref.id);
        if (at != kNone && tableIndex_[at] != kNone) return tableIndex_[at];
        const ContainerObject* c =
            at == kNone ? nullptr : std::get_if<ContainerObject>(&objects_[at].object);
        if (c == nullptr) {
            wrongObject(ref, cat(array, " item ", item), "a Kestrel.SavedDataContainer");
        }
        const std::size_t tableIndex = data_.containers.size();
        tableIndex_[at] = tableIndex;
        SavedContainerData d;
        d.hash = c->hash;
        d.restored = c->restored;
        d.json = text(c->json, tableIndex, ref.id, &d.jsonSameAs);
        data_.containers.push_back(std::move(d));
        return tableIndex;
    }

    void resolveArray(const Ref& ref) {
        const ArrayObject& array = objectAt<ArrayObject>(ref, "saveObjects", "an array");
        if (static_cast<std::size_t>(array.length) > kMaxSaveListCapacity) {
            fail(ref.offset, cat("saveObjects has ", array.length, " items, above the limit ",
                                 kMaxSaveListCapacity));
        }
        std::vector<std::size_t> items;
        items.reserve(array.runs.size());
        for (const ArrayRun& run : array.runs) {
            if (run.nulls > 0) {
                fail(run.offset, cat("saveObjects item ", items.size(), " is null"));
            }
            items.push_back(container(run.item, "saveObjects", items.size()));
        }
        data_.saveObjects = std::move(items);
    }

    void resolveList(const Ref& ref, const Ref& saveObjects) {
        const ListObject& list = objectAt<ListObject>(ref, "saveObjectsList", "a list");
        if (list.items.isNull()) fail(list.items.offset, "saveObjectsList._items is null");
        SaveObjectListData out;
        out.size = list.size;
        out.version = list.version;
        if (!saveObjects.isNull() && list.items.id == saveObjects.id) {
            // The very array saveObjects holds; resolveArray has checked it already.
            out.itemsAreSaveObjects = true;
            out.items.assign(data_.saveObjects->begin(), data_.saveObjects->end());
        } else {
            const ArrayObject& array =
                objectAt<ArrayObject>(list.items, "saveObjectsList._items", "an array");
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
        if (list.size < 0) fail(list.sizeOffset, cat("list _size ", list.size, " is negative"));
        if (static_cast<std::size_t>(list.size) > out.items.size()) {
            fail(list.sizeOffset, cat("list _size ", list.size,
                                      " is larger than its _items length ", out.items.size()));
        }
        data_.saveObjectsList = std::move(out);
    }

    Cursor in_;
    std::int32_t rootId_ = 0;
    std::vector<Entry> objects_;                                     // in stream order
    std::vector<std::pair<std::int32_t, std::size_t>> index_;        // id -> place in objects_
    std::vector<std::pair<std::int32_t, std::size_t>> definitions_;  // every id -> byte offset
    std::unordered_map<std::int32_t, ClassLayout> layouts_;          // class records with types
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::vector<Ref> references_;

    GlobalSaveData data_;
    std::string libraryName_;
    std::vector<std::size_t> tableIndex_;  // per object: its index in data_.containers
    std::vector<std::optional<std::size_t>> textHolder_;  // per string: its first holder
};

}  // namespace

SaveDecodeResult decodeGlobalSave(std::span<const std::uint8_t> bytes) {
    SaveDecodeResult result;
    try {
        SaveDecoder decoder(bytes);
        decoder.parse();
        result.data = decoder.resolve();
        result.libraryName = decoder.libraryName();
    } catch (const DecodeError& e) {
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
