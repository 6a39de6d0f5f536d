// What the framework asks of a view: only whether something runs modal loops
// and shows message boxes. On the platform itself that is always the
// platform, so there is a host whenever the program runs.
#pragma once

namespace platform {

// Stands for the platform's own modal loops and message boxes.
class ModalHost;

// Never nullptr.
ModalHost* GetModalHost();

}  // namespace platform
