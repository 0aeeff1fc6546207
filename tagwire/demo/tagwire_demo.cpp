// Builds a small tree, encodes it in both header byte orders, prints the bytes and decodes them;
// then looks values up, hides and reveals the container, and dumps it.
#include <cstdio>
#include <iostream>
#include <memory>

#include "tagwire/TLD.h"

namespace {

void printHex(const char* label, const unsigned char* bytes, unsigned size) {
  std::printf("%-22s", label);
  for (unsigned i = 0; i < size; ++i) std::printf(" %02x", bytes[i]);
  std::printf("\n");
}

void printTree(const TLD* node, int depth) {
  for (; node != nullptr; node = node->GetPeer()) {
    std::printf("%*stag 0x%x, length %u", depth * 2 + 2, "", node->GetTag(), node->GetLength());
    if (node->GetEmbedded() != nullptr) {
      std::printf(", %u embedded\n", node->GetEmbeddedCount());
      printTree(node->GetEmbedded(), depth + 1);
    } else {
      std::printf(", data");
      for (unsigned i = 0; i < node->GetLength(); ++i) std::printf(" %02x", node->GetData()[i]);
      std::printf("\n");
    }
  }
}

}  // namespace

int main() {
  TLD container(0x10);
  container.AddEmbedded(*new TLD(0x01, 0x1234u), 1);
  container.AddEmbedded(*new TLD(0x0102, "hi", 1), 1);
  container.AddPeer(*new TLD(0x20, 5u));
  std::printf("tagwire revision %u, host is %s-endian\n", TLD::GetRevision(),
              TLD::IsNativeEndianLittle() ? "little" : "big");

  const struct {
    const char* label;
    unsigned flags;
  } orders[] = {{"little-endian headers:", TLD::TLD_OPTION_EXPLICIT_ENDIAN | TLD::TLD_OPTION_LITTLE_ENDIAN},
                {"big-endian headers:", TLD::TLD_OPTION_EXPLICIT_ENDIAN}};
  for (const auto& order : orders) {
    unsigned char* buffer = nullptr;
    unsigned size = 0;
    if (TLD::Encode(container, &buffer, size, order.flags) != TLD::TLD_ERROR_NONE) return 1;
    printHex(order.label, buffer, size);
    TLD* decoded = nullptr;
    const TLD::TLD_ERROR result = TLD::Decode(buffer, &decoded, size, order.flags | TLD::TLD_OPTION_OWN_DATA);
    delete[] buffer;
    if (result != TLD::TLD_ERROR_NONE) return 1;
    std::printf("decoded:\n");
    printTree(decoded, 0);
    delete decoded;
  }

  std::printf("number under tag 0x01: 0x%x, text under tag 0x102: \"%s\"\n", container.GetNumber(0x01, 0),
              reinterpret_cast<const char*>(container.GetString(0x0102, 0)));
  std::unique_ptr<TLD> references(container.FindReference(0x20, 0xFFFFFFFF, 0));
  std::printf("nodes with tag 0x20: %u\n", references ? references->GetPeerCount(nullptr) + 1 : 0);

  if (container.EncodeHiddenTag(0x10, 0) != TLD::TLD_ERROR_NONE) return 1;
  printHex("hidden container data:", container.GetData(), container.GetLength());
  if (container.DecodeHiddenTag(0x10, 0) != TLD::TLD_ERROR_NONE) return 1;
  std::printf("revealed: %u embedded nodes again\n\n", container.GetEmbeddedCount());

  std::printf("dump of the chain:\n");
  container.Dump(std::cout);
  return 0;
}
