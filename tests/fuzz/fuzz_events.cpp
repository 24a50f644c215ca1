// libFuzzer target: any byte string is a run of events on the game window that must keep its rules.
#include <cstdio>
#include <cstdlib>

#include "event_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    jikaban::fuzz::EventDriver driver;
    jikaban::fuzz::ByteReader in({data, size});
    if (const std::optional<std::string> fault = driver.Run(in)) {
        std::fprintf(stderr, "rule broken after event %llu (%s): %s\n",
                     static_cast<unsigned long long>(driver.Events()), driver.LastAction().c_str(),
                     fault->c_str());
        std::abort();
    }
    return 0;
}
