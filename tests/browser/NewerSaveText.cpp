// Prints a save as a later version of the game writes it (a newer format version, checked as ever),
// for the page's test of a newer save: the page must neither play it nor write over it.
#include "engine/PreferenceStoreText.h"

#include <iostream>
#include <string>

int main() {
    const std::string body = "tollivar-preferences " + std::to_string(engine::kPreferenceFormatVersion + 1) +
                             "\nint level 3\nend 1\n";
    std::cout << body << "checksum " << engine::PreferenceChecksum(body) << "\n";
    return 0;
}
