// Keeps the library non-empty until the window code lands.
namespace vy {
void uiLibraryAnchor() {}
}
