#pragma once

// A difference of standard libraries, not of platforms: g++'s ships <coroutine>, the libc++ of the
// emscripten we build the web page with only the pre-standard <experimental/coroutine>. So this asks
// which header there is, never which platform it is built for. Everything in the engine spells
// coroutine types through engine::co.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace engine::co
#endif
