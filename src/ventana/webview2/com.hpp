// The IUnknown of the COM objects we hand to the runtime (event and
// completion handlers, the environment's options), and our own references
// to COM objects. Internal to ventana's WebView2 side; the runtime may call
// them from the UI thread only.
#pragma once
#include <windows.h>

namespace ventana::webview2 {

// One reference count, answering for IUnknown and for the interface's own
// ID (`Interfaz::iid`). Made with `new` at one reference, its maker's; it
// lives on the heap until its last Release, however long the runtime
// keeps one after the call it was handed to.
template <typename Propio, typename Interfaz>
class ObjetoCom : public Interfaz {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objeto) override {
    if (!objeto) return E_POINTER;
    if (iid == IID_IUnknown || iid == Interfaz::iid) {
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
    if (quedan == 0) delete static_cast<Propio*>(this);
    return quedan;
  }

 protected:
  ObjetoCom() = default;
  ~ObjetoCom() = default;

 private:
  ULONG referencias_ = 1;
};

// One reference of ours, given back when it goes.
template <typename T>
class Referencia {
 public:
  explicit Referencia(T* objeto) : objeto_(objeto) {}
  Referencia(const Referencia&) = delete;
  Referencia& operator=(const Referencia&) = delete;
  ~Referencia() {
    if (objeto_) objeto_->Release();
  }
  T* get() const { return objeto_; }
  T* operator->() const { return objeto_; }

 private:
  T* objeto_;
};

}  // namespace ventana::webview2
