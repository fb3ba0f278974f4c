// Keeps the library non-empty until the report code lands.
namespace vy {
void outputLibraryAnchor() {}
}
