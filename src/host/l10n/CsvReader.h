#pragma once
// Comma-separated text after RFC 4180: fields are separated by commas and records by CR LF, a lone LF or a
// lone CR; a field in double quotes may hold commas, line breaks and doubled quotes (""). A UTF-8 byte order
// mark at the start is skipped. Lines that hold nothing are skipped.

#include <string>
#include <string_view>
#include <vector>

namespace mm::l10n {

struct CsvRecord {
    // Line of the text (from 1) on which the record starts.
    int line = 0;
    std::vector<std::string> fields;
};

class CsvReader {
public:
    // Reads every record of text into records. Answers false, with a message in error, when a quoted field
    // is never closed; the records before that field are kept.
    static bool Parse(std::string_view text, std::vector<CsvRecord>& records, std::string& error);
};

}  // namespace mm::l10n
