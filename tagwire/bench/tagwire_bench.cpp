// Encode and decode throughput of the TLD codec, with memcpy of the same byte count as the
// ceiling. Counters: "node" is time per node (ns), bytes_per_second the encoded bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tagwire/TLD.h"

namespace {

// The trees: (a) one million small number nodes in containers of 100, (b) one flat container of
// n children, (c) one 64 MiB data node. Each comes with its node count and encoding.
struct Shape {
  std::unique_ptr<TLD> tree;
  std::vector<unsigned char> data;  // keeps the 64 MiB payload alive for the referencing node
  std::vector<unsigned char> encoded;
  std::size_t nodes = 0;
};

std::vector<unsigned char> encodeOnce(TLD& tree) {
  unsigned char* buffer = nullptr;
  unsigned size = 0;
  if (TLD::Encode(tree, &buffer, size, 0) != TLD::TLD_ERROR_NONE) std::abort();
  std::vector<unsigned char> bytes(buffer, buffer + size);
  delete[] buffer;
  return bytes;
}

std::unique_ptr<Shape> smallNumbers() {
  auto shape = std::make_unique<Shape>();
  const unsigned containers = 10000, perContainer = 100;
  TLD* last = nullptr;
  for (unsigned c = 0; c < containers; ++c) {
    TLD* container = new TLD(1);
    TLD* child = nullptr;
    for (unsigned i = 0; i < perContainer; ++i) {
      TLD* number = new TLD(2 + i, c * perContainer + i);
      // Appended at the known end: AddEmbedded walks the list, which would make this quadratic.
      if (child == nullptr)
        container->AddEmbedded(*number, 1);
      else {
        child->AddPeer(*number);
        container->SetLength(container->GetLength() + number->GetTLDLength());
      }
      child = number;
    }
    if (last == nullptr)
      shape->tree.reset(container);
    else
      last->AddPeer(*container);
    last = container;
  }
  shape->nodes = containers * (perContainer + 1);
  shape->encoded = encodeOnce(*shape->tree);
  return shape;
}

std::unique_ptr<Shape> flatContainer(unsigned children) {
  auto shape = std::make_unique<Shape>();
  shape->tree = std::make_unique<TLD>(1);
  TLD* child = nullptr;
  for (unsigned i = 0; i < children; ++i) {
    TLD* number = new TLD(2, i);
    if (child == nullptr)
      shape->tree->AddEmbedded(*number, 1);
    else {
      child->AddPeer(*number);
      shape->tree->SetLength(shape->tree->GetLength() + number->GetTLDLength());
    }
    child = number;
  }
  shape->nodes = children + 1;
  shape->encoded = encodeOnce(*shape->tree);
  return shape;
}

std::unique_ptr<Shape> bigData() {
  auto shape = std::make_unique<Shape>();
  shape->data.assign(64u << 20, 0x5A);
  shape->tree = std::make_unique<TLD>(1, static_cast<unsigned>(shape->data.size()), shape->data.data(), 0);
  shape->nodes = 1;
  shape->encoded = encodeOnce(*shape->tree);
  return shape;
}

enum ShapeId { kSmallNumbers, kFlat, kBigData };

Shape& shapeFor(ShapeId id, unsigned children) {
  static std::unique_ptr<Shape> small, big, flat;
  static unsigned flatChildren = 0;
  switch (id) {
    case kSmallNumbers:
      if (!small) small = smallNumbers();
      return *small;
    case kBigData:
      if (!big) big = bigData();
      return *big;
    case kFlat:
    default:
      if (!flat || flatChildren != children) {
        flat = flatContainer(children);
        flatChildren = children;
      }
      return *flat;
  }
}

void report(benchmark::State& state, const Shape& shape) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(shape.encoded.size()));
  state.counters["node"] = benchmark::Counter(static_cast<double>(shape.nodes),
                                              benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

// Encode into a buffer that Encode allocates (and the caller then frees).
void encodeAllocating(benchmark::State& state, ShapeId id) {
  Shape& shape = shapeFor(id, static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    unsigned char* buffer = nullptr;
    unsigned size = 0;
    if (TLD::Encode(*shape.tree, &buffer, size, 0) != TLD::TLD_ERROR_NONE) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(buffer);
    benchmark::ClobberMemory();
    delete[] buffer;
  }
  report(state, shape);
}

// Encode into a caller's buffer that is reused.
void encodeIntoBuffer(benchmark::State& state, ShapeId id) {
  Shape& shape = shapeFor(id, static_cast<unsigned>(state.range(0)));
  std::vector<unsigned char> out(shape.encoded.size());
  for (auto _ : state) {
    unsigned char* buffer = out.data();
    unsigned size = static_cast<unsigned>(out.size());
    if (TLD::Encode(*shape.tree, &buffer, size, 0) != TLD::TLD_ERROR_NONE) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(buffer);
    benchmark::ClobberMemory();
  }
  report(state, shape);
}

// Decode; freeing the decoded tree is not timed.
void decode(benchmark::State& state, ShapeId id, unsigned flags) {
  Shape& shape = shapeFor(id, static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    TLD* tree = nullptr;
    if (TLD::Decode(shape.encoded.data(), &tree, static_cast<unsigned>(shape.encoded.size()), flags) !=
        TLD::TLD_ERROR_NONE)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(tree);
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
  report(state, shape);
}

// Free a decoded tree (the other half of a decode).
void freeDecoded(benchmark::State& state, ShapeId id) {
  Shape& shape = shapeFor(id, static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    TLD* tree = nullptr;
    if (TLD::Decode(shape.encoded.data(), &tree, static_cast<unsigned>(shape.encoded.size()), 0) !=
        TLD::TLD_ERROR_NONE)
      state.SkipWithError("decode failed");
    state.ResumeTiming();
    delete tree;
  }
  report(state, shape);
}

// The ceiling: memcpy of the encoded byte count into a reused buffer.
void copyCeiling(benchmark::State& state, ShapeId id) {
  Shape& shape = shapeFor(id, static_cast<unsigned>(state.range(0)));
  std::vector<unsigned char> out(shape.encoded.size());
  for (auto _ : state) {
    std::memcpy(out.data(), shape.encoded.data(), shape.encoded.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  report(state, shape);
}

// The ceiling of an allocating encoder: a fresh array, memcpy into it, release it.
void copyCeilingAllocating(benchmark::State& state, ShapeId id) {
  Shape& shape = shapeFor(id, static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    unsigned char* out = new unsigned char[shape.encoded.size()];
    std::memcpy(out, shape.encoded.data(), shape.encoded.size());
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
    delete[] out;
  }
  report(state, shape);
}

const unsigned kOwn = TLD::TLD_OPTION_OWN_DATA;

#define TAGWIRE_CASES(name, id, ...)                                                                  \
  BENCHMARK_CAPTURE(encodeAllocating, name, id)->Unit(benchmark::kMillisecond) __VA_ARGS__;        \
  BENCHMARK_CAPTURE(encodeIntoBuffer, name, id)->Unit(benchmark::kMillisecond) __VA_ARGS__;        \
  BENCHMARK_CAPTURE(decode, name##_referenced, id, 0)->Unit(benchmark::kMillisecond) __VA_ARGS__;  \
  BENCHMARK_CAPTURE(decode, name##_own_data, id, kOwn)->Unit(benchmark::kMillisecond) __VA_ARGS__; \
  BENCHMARK_CAPTURE(freeDecoded, name, id)->Unit(benchmark::kMillisecond) __VA_ARGS__;           \
  BENCHMARK_CAPTURE(copyCeiling, name, id)->Unit(benchmark::kMillisecond) __VA_ARGS__;           \
  BENCHMARK_CAPTURE(copyCeilingAllocating, name, id)->Unit(benchmark::kMillisecond) __VA_ARGS__

TAGWIRE_CASES(small_numbers_1M_in_100s, kSmallNumbers, ->Arg(0));
TAGWIRE_CASES(flat_container, kFlat, ->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000));
TAGWIRE_CASES(data_64MiB, kBigData, ->Arg(0));

}  // namespace

BENCHMARK_MAIN();
