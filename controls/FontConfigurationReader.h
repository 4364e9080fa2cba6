#pragma once

#include <thread>

// Reads fontconfig's configuration on a thread of its own while Qt connects to
// the display: the first font Qt opens needs it, and reading it takes longer
// than anything else before the first frame.
class FontConfigurationReader
{
public:
    FontConfigurationReader();
    // Returns once the configuration is read.
    void waitUntilRead();

private:
    std::jthread reading_;
};
