// The IUnknown of the COM objects we hand to the runtime (event and
// completion handlers, the environment's options): one reference count,
// answering for IUnknown and for what `Propio::responde_a` names. Internal
// to ventana's WebView2 side; the runtime may call it from the UI thread only.
#pragma once
#include <windows.h>

namespace ventana::webview2 {

// Where the object lives: on the heap, freed at its last Release, or on its
// caller's stack, which outlives every reference the runtime keeps.
enum class Vida { monton, pila };

template <typename Propio, typename Interfaz, Vida vida = Vida::monton>
class ObjetoCom : public Interfaz {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objeto) override {
    if (iid == IID_IUnknown || Propio::responde_a(iid)) {
      *objeto = static_cast<Interfaz*>(this);
      AddRef();
      return S_OK;
    }
    *objeto = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++referencias_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG quedan = --referencias_;
    if constexpr (vida == Vida::monton)
      if (quedan == 0) delete static_cast<Propio*>(this);
    return quedan;
  }
  // Only IUnknown, unless the object says otherwise.
  static bool responde_a(REFIID) { return false; }

 private:
  ULONG referencias_ = 1;
};

}  // namespace ventana::webview2
