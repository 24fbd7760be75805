// libFuzzer target for the configuration-table parser: any bytes must parse without fault into a
// well-formed table, with only the parser's own messages. Built with -DMINIMART_FUZZ=ON under clang;
// run e.g.  table_fuzzer -dict=tests/fuzz/table.dict corpus/ assets/Cfg/

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/ExcelData.h"
#include "data/TableChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mm::ExcelTable table;
    std::string error;
    bool messagesOk = true;
    const bool parsed = mm::ExcelData::Parse(
        text, table,
        [&](mm::LogLevel level, const std::string& message) {
            if (!mm::test::IsParserMessage(level, message)) messagesOk = false;
        },
        error);
    if (!messagesOk || !mm::test::IsWellFormed(parsed, table, error)) __builtin_trap();
    return 0;
}
