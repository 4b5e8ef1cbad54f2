#pragma once

namespace lantavue {

// The processors this process may run on (its affinity, as taskset sets it), or what
// std::thread::hardware_concurrency() says where that cannot be told; at least 1.
unsigned usableCores();

} // namespace lantavue
