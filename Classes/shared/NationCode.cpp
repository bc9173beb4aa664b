#include "shared/NationCode.h"

#include <cstring>

#include "shared/Globals.h"

int NationCodeForCountry(const char* country) {
    return country != nullptr && std::strcmp(country, "ko") == 0 ? NATION_KOREAN : NATION_ENGLISH;
}

void OnNetworkCountry(const char* country) {
    g_NationCode = NationCodeForCountry(country);
}
