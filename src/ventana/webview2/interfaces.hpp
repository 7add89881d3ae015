// The few WebView2 COM interfaces the window uses, declared from
// Microsoft's published interface definitions (WebView2.idl). Only the
// methods we call carry their signatures; the others keep their vtable
// slots as placeholders, in the published order, and are never called.
#pragma once
#include <objidl.h>
#include <windows.h>

namespace ventana::webview2 {

// Declared ahead so the handler and method signatures below can name them before their
// definitions.
struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;

using EventRegistrationToken = INT64;  // an opaque registration number

// One vtable slot we never call.
#define MORVASTA_HUECO(n) virtual HRESULT STDMETHODCALLTYPE hueco_##n() = 0

// Only the value 0 (all contexts) is used, when the resource filter is added.
enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT { COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0 };
// Only the programmatic reason is declared, for MoveFocus.
enum COREWEBVIEW2_MOVE_FOCUS_REASON { COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0 };

// Each placeholder holds one vtable slot so that the put_ methods land at the offsets the runtime
// uses. Dropping or reordering a line would shift every later call onto a different method.
struct ICoreWebView2Settings : IUnknown {
  MORVASTA_HUECO(0);  // get_IsScriptEnabled
  virtual HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL) = 0;
  MORVASTA_HUECO(1);  // get_IsWebMessageEnabled
  virtual HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL) = 0;
  MORVASTA_HUECO(2);  // get_AreDefaultScriptDialogsEnabled
  MORVASTA_HUECO(3);  // put_AreDefaultScriptDialogsEnabled
  MORVASTA_HUECO(4);  // get_IsStatusBarEnabled
  virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL) = 0;
  MORVASTA_HUECO(5);  // get_AreDevToolsEnabled
  virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL) = 0;
  MORVASTA_HUECO(6);  // get_AreDefaultContextMenusEnabled
  MORVASTA_HUECO(7);  // put_AreDefaultContextMenusEnabled
  MORVASTA_HUECO(8);  // get_AreHostObjectsAllowed
  virtual HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL) = 0;
};

// The URI comes back as a string the caller must free; aplicacion.cpp does this through
// tomar_texto.
struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  MORVASTA_HUECO(0);  // get_IsUserInitiated
  MORVASTA_HUECO(1);  // get_IsRedirected
  MORVASTA_HUECO(2);  // get_RequestHeaders
  MORVASTA_HUECO(3);  // get_Cancel
  // Setting TRUE stops the navigation that raised the event.
  virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
};

// Marking the request handled without setting a new window is how aplicacion.cpp refuses every new
// window.
struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
  MORVASTA_HUECO(0);  // get_Uri
  MORVASTA_HUECO(1);  // put_NewWindow
  MORVASTA_HUECO(2);  // get_NewWindow
  // Marks the new-window request as handled by the host.
  virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
};

// The sender's address arrives as a string the caller must free.
struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;
  MORVASTA_HUECO(0);  // get_WebMessageAsJson
  // This fails when the page sent something other than a string, and the caller then treats the
  // text as absent.
  virtual HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* message) = 0;
};

// Only the first three slots are declared, because nothing after get_Method is called.
struct ICoreWebView2WebResourceRequest : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  MORVASTA_HUECO(0);  // put_Uri
  virtual HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) = 0;
};

// No methods are declared, since the response is only created and passed back to put_Response.
struct ICoreWebView2WebResourceResponse : IUnknown {};

struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
  // Hands back a request reference that the caller must Release.
  virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) = 0;
  MORVASTA_HUECO(0);  // get_Response
  // Sets the answer that the view uses for the intercepted request.
  virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) = 0;
};

// The interfaces we implement carry their published interface ID (`iid`):
// the runtime may ask an object of ours for it.

// Event handlers: Invoke(sender, args); each kind has an ID of its own.
template <typename Argumentos>
struct ManejadorDeEvento : IUnknown {
  // Declared once here and defined for each argument type below. Using ManejadorDeEvento with an
  // argument type that has no definition leaves iid undefined, and the program does not link.
  static const GUID iid;
  // The view calls this with itself as sender, on each occurrence of the event.
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, Argumentos* args) = 0;
};
// ICoreWebView2NavigationStartingEventHandler
template <>
inline const GUID ManejadorDeEvento<ICoreWebView2NavigationStartingEventArgs>::iid = {
    0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
// ICoreWebView2NewWindowRequestedEventHandler
template <>
inline const GUID ManejadorDeEvento<ICoreWebView2NewWindowRequestedEventArgs>::iid = {
    0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
// ICoreWebView2WebMessageReceivedEventHandler
template <>
inline const GUID ManejadorDeEvento<ICoreWebView2WebMessageReceivedEventArgs>::iid = {
    0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
// ICoreWebView2DocumentTitleChangedEventHandler (its event has no arguments)
template <>
inline const GUID ManejadorDeEvento<IUnknown>::iid = {
    0xf5f2b923, 0x953e, 0x4042, {0x9f, 0x95, 0xf3, 0xa1, 0x18, 0xe1, 0xaf, 0xd4}};
// ICoreWebView2WebResourceRequestedEventHandler
template <>
inline const GUID ManejadorDeEvento<ICoreWebView2WebResourceRequestedEventArgs>::iid = {
    0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};

struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
  // ObjetoCom::QueryInterface compares requests against this ID, so the runtime can reach the
  // handler by it.
  static constexpr GUID iid = {0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
  // The environment arrives with the result code and is null on failure. Espera keeps its own
  // reference only when the code succeeded.
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2Environment* environment) = 0;
};
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
  static constexpr GUID iid = {0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
  // Same contract as above, for the controller made inside the parent window.
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2Controller* controller) = 0;
};
struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
  static constexpr GUID iid = {0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
  // The id is a plain string, not a COM object, so Espera stores no reference for it.
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR id) = 0;
};

// Only the members called are named; every other slot keeps its position through a placeholder.
struct ICoreWebView2 : IUnknown {
  // Gives a settings reference that the caller must Release.
  virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
  // Starts loading the given address in the view.
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
  MORVASTA_HUECO(0);  // NavigateToString
  virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(
      ManejadorDeEvento<ICoreWebView2NavigationStartingEventArgs>* handler, EventRegistrationToken* token) = 0;
  MORVASTA_HUECO(1);  // remove_NavigationStarting
  MORVASTA_HUECO(2);  // add_ContentLoading
  MORVASTA_HUECO(3);  // remove_ContentLoading
  MORVASTA_HUECO(4);  // add_SourceChanged
  MORVASTA_HUECO(5);  // remove_SourceChanged
  MORVASTA_HUECO(6);  // add_HistoryChanged
  MORVASTA_HUECO(7);  // remove_HistoryChanged
  MORVASTA_HUECO(8);  // add_NavigationCompleted
  MORVASTA_HUECO(9);  // remove_NavigationCompleted
  virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
      ManejadorDeEvento<ICoreWebView2NavigationStartingEventArgs>* handler, EventRegistrationToken* token) = 0;
  MORVASTA_HUECO(10);  // remove_FrameNavigationStarting
  MORVASTA_HUECO(11);  // add_FrameNavigationCompleted
  MORVASTA_HUECO(12);  // remove_FrameNavigationCompleted
  MORVASTA_HUECO(13);  // add_ScriptDialogOpening
  MORVASTA_HUECO(14);  // remove_ScriptDialogOpening
  MORVASTA_HUECO(15);  // add_PermissionRequested
  MORVASTA_HUECO(16);  // remove_PermissionRequested
  MORVASTA_HUECO(17);  // add_ProcessFailed
  MORVASTA_HUECO(18);  // remove_ProcessFailed
  virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR javaScript, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
  MORVASTA_HUECO(19);  // RemoveScriptToExecuteOnDocumentCreated
  MORVASTA_HUECO(20);  // ExecuteScript
  MORVASTA_HUECO(21);  // CapturePreview
  MORVASTA_HUECO(22);  // Reload
  MORVASTA_HUECO(23);  // PostWebMessageAsJson
  // Posts a text to the page; the page receives it as a string.
  virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR webMessageAsString) = 0;
  // Delivers what the page posts, on the thread that runs the view's messages.
  virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
      ManejadorDeEvento<ICoreWebView2WebMessageReceivedEventArgs>* handler, EventRegistrationToken* token) = 0;
  MORVASTA_HUECO(24);  // remove_WebMessageReceived
  MORVASTA_HUECO(25);  // CallDevToolsProtocolMethod
  MORVASTA_HUECO(26);  // get_BrowserProcessId
  MORVASTA_HUECO(27);  // get_CanGoBack
  MORVASTA_HUECO(28);  // get_CanGoForward
  MORVASTA_HUECO(29);  // GoBack
  MORVASTA_HUECO(30);  // GoForward
  MORVASTA_HUECO(31);  // GetDevToolsProtocolEventReceiver
  MORVASTA_HUECO(32);  // Stop
  virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(
      ManejadorDeEvento<ICoreWebView2NewWindowRequestedEventArgs>* handler, EventRegistrationToken* token) = 0;
  MORVASTA_HUECO(33);  // remove_NewWindowRequested
  // This event has no argument object, so its handler takes IUnknown in the argument's place.
  virtual HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(ManejadorDeEvento<IUnknown>* handler,
                                                             EventRegistrationToken* token) = 0;
  MORVASTA_HUECO(35);  // remove_DocumentTitleChanged
  // Gives the title as a string the caller must free.
  virtual HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) = 0;
  MORVASTA_HUECO(37);  // AddHostObjectToScript
  MORVASTA_HUECO(38);  // RemoveHostObjectFromScript
  MORVASTA_HUECO(39);  // OpenDevToolsWindow
  MORVASTA_HUECO(40);  // add_ContainsFullScreenElementChanged
  MORVASTA_HUECO(41);  // remove_ContainsFullScreenElementChanged
  MORVASTA_HUECO(42);  // get_ContainsFullScreenElement
  virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
      ManejadorDeEvento<ICoreWebView2WebResourceRequestedEventArgs>* handler, EventRegistrationToken* token) = 0;
  MORVASTA_HUECO(43);  // remove_WebResourceRequested
  // Adds a URI pattern that makes WebResourceRequested fire for matching requests in the given
  // context.
  virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri,
                                                                  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) = 0;
};

// Owns the view inside the parent window; closing it stops the events the view raises.
struct ICoreWebView2Controller : IUnknown {
  MORVASTA_HUECO(0);  // get_IsVisible
  // The view is hidden until this is set to TRUE, which correr does after placing it.
  virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) = 0;
  MORVASTA_HUECO(1);  // get_Bounds
  // Takes the rectangle by value, in the parent's client coordinates.
  virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
  MORVASTA_HUECO(2);  // get_ZoomFactor
  MORVASTA_HUECO(3);  // put_ZoomFactor
  MORVASTA_HUECO(4);  // add_ZoomFactorChanged
  MORVASTA_HUECO(5);  // remove_ZoomFactorChanged
  MORVASTA_HUECO(6);  // SetBoundsAndZoomFactor
  // Moves keyboard focus into the view.
  virtual HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) = 0;
  MORVASTA_HUECO(8);   // add_MoveFocusRequested
  MORVASTA_HUECO(9);   // remove_MoveFocusRequested
  MORVASTA_HUECO(10);  // add_GotFocus
  MORVASTA_HUECO(11);  // remove_GotFocus
  MORVASTA_HUECO(12);  // add_LostFocus
  MORVASTA_HUECO(13);  // remove_LostFocus
  MORVASTA_HUECO(14);  // add_AcceleratorKeyPressed
  MORVASTA_HUECO(15);  // remove_AcceleratorKeyPressed
  MORVASTA_HUECO(16);  // get_ParentWindow
  MORVASTA_HUECO(17);  // put_ParentWindow
  // Tells the view its parent window has moved.
  virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
  // Shuts the view down; the construction failure path calls this before the application object is
  // freed.
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  // Gives a reference to the view that the caller must Release.
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webView) = 0;
};

// Implemented by us and handed to the loader, which calls every getter.
struct ICoreWebView2EnvironmentOptions : IUnknown {
  // Needed because this object is implemented by the program itself and handed to the loader.
  static constexpr GUID iid = {0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};
  // Every method is declared, with no placeholders, since an implementation has to fill every slot
  // of its interface.
  virtual HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) = 0;
};

struct ICoreWebView2Environment : IUnknown {
  // Creation completes later, through the handler, once the thread's messages are pumped.
  virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
  // Builds a response from a stream, a status code, a reason phrase and headers. The headers are
  // CRLF-separated "Name: value" lines, as servir_activo builds them.
  virtual HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase,
                                                              LPCWSTR headers,
                                                              ICoreWebView2WebResourceResponse** response) = 0;
};

#undef MORVASTA_HUECO

// The loader's entry point (WebView2Loader.dll).
using CrearEntorno = HRESULT(STDAPICALLTYPE*)(PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
                                              ICoreWebView2EnvironmentOptions* environmentOptions,
                                              ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace ventana::webview2
