// Keeps the game library non-empty before any game folder has sources.
namespace brindle {
const char* version() { return "0.1.0"; }
}  // namespace brindle
