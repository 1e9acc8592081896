#pragma once
// The C++20 coroutine types under one name: from <coroutine> where the standard library has it,
// from the Coroutines TS header where an older libc++ (the browser build's) has only that.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
