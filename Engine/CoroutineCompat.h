#pragma once
// C++20 coroutine handles and awaitables under one name, vt::coro, whether the C++ library has
// <coroutine> or only the older <experimental/coroutine> (the browser build's library).

#if __has_include(<coroutine>)
#include <coroutine>
namespace vt::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace vt::coro
#else
#include <experimental/coroutine>
namespace vt::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace vt::coro
#endif
