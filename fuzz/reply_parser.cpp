// Any received bytes through every reply reader. Besides the sanitizers' checks, a value longer
// than its buffer allows is a failure.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shared/ServerReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const wire::NoticeReply notice = wire::ParseNoticeReply(reply);
    if (notice.notice && notice.notice->size() >= wire::kNoticeBuffer) std::abort();
    const wire::AccountReply account = wire::ParseAccountReply(reply);
    if (account.code != wire::LoginCode::None && reply.find("ID") == std::string_view::npos) {
        std::abort();
    }
    (void)wire::ParseGameDataReply(reply);
    (void)wire::ParsePurchaseReply(reply);
    if (size > 2) {
        // Open and close words taken from the input itself, so the two overlap in every way.
        const std::string_view open = reply.substr(0, data[0] % 8);
        const std::string_view close = reply.substr(1, data[1] % 8);
        const auto section = wire::ReadSection(reply.substr(2), open, close);
        if (section && section->size() >= wire::kSectionBuffer) std::abort();
    }
    return 0;
}
