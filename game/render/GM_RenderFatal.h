// The game render code's fatal stop: one debug line, then the fatal path.
#pragma once

[[noreturn]] void gmRenderFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
