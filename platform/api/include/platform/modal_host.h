// What the framework asks of the window system before a modal run: whether
// something runs modal loops and shows message boxes. In the window model
// that is the host a view installs (observer.h: the class, SetModalHost);
// over the real Win32 API it is the platform itself, so there is one
// whenever the program runs.
#pragma once

namespace platform {

class ModalHost;

// The installed host; nullptr when none (never, on Windows). Running a
// dialog modally or showing a message box with no host throws
// std::logic_error.
ModalHost* GetModalHost();

}  // namespace platform
