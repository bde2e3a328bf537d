// The hourglass mouse pointer while a long action runs.
#pragma once

namespace vk::platform {

// Shows the busy pointer over every window of the program for its lifetime.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace vk::platform
