/*
 * Opens librsvg at run time and hands out a table of its functions. Get runs the load once under
 * call_once, and callers on other threads wait for it; Preload calls Get on a thread of its own,
 * and Wait calls it only if a load was begun. They share one static state, whose outcome, good or
 * bad, stands for the rest of the process.
 */
#include "platform/canvas/RsvgLibrary.hpp"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace taman {

namespace {

struct Loaded {
  std::once_flag once;
  std::atomic<bool> begun{false};
  std::atomic<bool> done{false};
  // api, ok and error are written only inside the call_once and read after it returns, so they
  // need no lock.
  RsvgApi api{};
  bool ok = false;
  std::string error;
  std::mutex threadMutex;
  std::thread preloader;
  ~Loaded() {
    // A load still running at exit ends before the loader's own state goes.
    if (preloader.joinable()) preloader.join();
  }
};

Loaded& State() {
  static Loaded state;
  return state;
}

template <typename Fn>
bool Find(void* handle, const char* name, Fn& fn, std::string& error) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!fn && error.empty()) error = std::string(RsvgLibrary::kSoname) + " lacks " + name;
  return fn != nullptr;
}

void Load(Loaded& s) {
  // Never closed: its types stay registered with GLib for the life of the process.
  void* handle = dlopen(RsvgLibrary::kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    s.error = std::string("cannot load ") + RsvgLibrary::kSoname + ": " + (why ? why : "");
    return;
  }
  RsvgApi& a = s.api;
  // The lookups are joined with & rather than &&, so each pointer gets its lookup even after a
  // miss; e keeps the first missing name.
  std::string& e = s.error;
  // Through the handle, so cairo's and GLib's functions come from the libraries librsvg uses.
  s.ok = Find(handle, "rsvg_handle_new_from_data", a.handleNewFromData, e) &
         Find(handle, "rsvg_handle_get_intrinsic_size_in_pixels", a.intrinsicSizeInPixels, e) &
         Find(handle, "rsvg_handle_get_intrinsic_dimensions", a.intrinsicDimensions, e) &
         Find(handle, "rsvg_handle_render_document", a.renderDocument, e) &
         Find(handle, "g_object_unref", a.objectUnref, e) &
         Find(handle, "g_error_free", a.errorFree, e) &
         Find(handle, "cairo_image_surface_create_for_data", a.imageSurfaceForData, e) &
         Find(handle, "cairo_surface_status", a.surfaceStatus, e) &
         Find(handle, "cairo_surface_flush", a.surfaceFlush, e) &
         Find(handle, "cairo_surface_destroy", a.surfaceDestroy, e) &
         Find(handle, "cairo_create", a.create, e) & Find(handle, "cairo_destroy", a.destroy, e) &
         Find(handle, "cairo_scale", a.scale, e) & Find(handle, "cairo_translate", a.translate, e) &
         Find(handle, "cairo_rotate", a.rotate, e);
}

}  // namespace

const RsvgApi* RsvgLibrary::Get(std::string* error) {
  Loaded& s = State();
  s.begun = true;
  std::call_once(s.once, [&s] {
    Load(s);
    s.done = true;
  });
  if (!s.ok && error) *error = s.error;
  return s.ok ? &s.api : nullptr;
}

void RsvgLibrary::Preload() {
  Loaded& s = State();
  // Held until the thread is assigned, so two callers cannot both start one; assigning over a
  // joinable thread would end the process.
  std::lock_guard<std::mutex> lock(s.threadMutex);
  if (s.done || s.preloader.joinable()) return;
  // Set here and not only in Get, so a Wait right after Preload does not miss a thread that has
  // yet to run.
  s.begun = true;
  s.preloader = std::thread([] { (void)Get(); });
}

void RsvgLibrary::Wait() {
  if (State().begun) (void)Get();
}

bool RsvgLibrary::loaded() noexcept { return State().done; }

}  // namespace taman
