#pragma once
// The property the fuzzer checks on every input: decoding never crashes, a failure always says
// why, and whatever decodes encodes again to a file that decodes to the same record (and
// encodes to the same bytes once more).

#include <cstdint>
#include <span>
#include <string>

#include "framework/save/nrbf_reader.h"
#include "framework/save/nrbf_writer.h"

namespace Kestrel::testing {

// "" when the input behaves, otherwise what went wrong.
inline std::string checkSaveRoundTrip(std::span<const std::uint8_t> bytes) {
    SaveDecodeResult first = decodeGlobalSave(bytes);
    if (!first.ok()) return first.error.empty() ? "decoding failed without saying why" : "";
    // A root written as a system class names no library; write it with the game's.
    const std::string library =
        first.libraryName.empty() ? std::string(kGameLibraryName) : first.libraryName;
    SaveEncodeResult encoded = encodeGlobalSave(*first.data, library);
    if (!encoded.ok()) return "a decoded save does not encode: " + encoded.error;
    SaveDecodeResult second = decodeGlobalSave(encoded.bytes);
    if (!second.ok()) return "an encoded save does not decode: " + second.error;
    if (!(*second.data == *first.data)) return "the re-encoded save decodes to another record";
    if (second.libraryName != library) return "the re-encoded save names another library";
    SaveEncodeResult again = encodeGlobalSave(*second.data, library);
    if (again.bytes != encoded.bytes) return "encoding the same record twice gave other bytes";
    return {};
}

}  // namespace Kestrel::testing
