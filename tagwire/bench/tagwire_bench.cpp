// Encode and decode throughput of the TLD codec, with memcpy of the same byte count as the
// ceiling; node allocation through the pool against the heap; searches in large trees.
// Counters: "node" is time per node (ns), bytes_per_second the encoded bytes, "match" time per
// match found.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <new>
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
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(shape.encoded.size()));
  state.counters["node"] =
      benchmark::Counter(static_cast<double>(shape.nodes),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Encode into a buffer that Encode allocates (and the caller then frees).
void encodeAllocating(benchmark::State& state, ShapeId id) {
  Shape& shape = shapeFor(id, static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    unsigned char* buffer = nullptr;
    unsigned size = 0;
    if (TLD::Encode(*shape.tree, &buffer, size, 0) != TLD::TLD_ERROR_NONE)
      state.SkipWithError("encode failed");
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
    if (TLD::Encode(*shape.tree, &buffer, size, 0) != TLD::TLD_ERROR_NONE)
      state.SkipWithError("encode failed");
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

#define TAGWIRE_CASES(name, id, ...)                                                               \
  BENCHMARK_CAPTURE(encodeAllocating, name, id)->Unit(benchmark::kMillisecond) __VA_ARGS__;        \
  BENCHMARK_CAPTURE(encodeIntoBuffer, name, id)->Unit(benchmark::kMillisecond) __VA_ARGS__;        \
  BENCHMARK_CAPTURE(decode, name##_referenced, id, 0)->Unit(benchmark::kMillisecond) __VA_ARGS__;  \
  BENCHMARK_CAPTURE(decode, name##_own_data, id, kOwn)->Unit(benchmark::kMillisecond) __VA_ARGS__; \
  BENCHMARK_CAPTURE(freeDecoded, name, id)->Unit(benchmark::kMillisecond) __VA_ARGS__;             \
  BENCHMARK_CAPTURE(copyCeiling, name, id)->Unit(benchmark::kMillisecond) __VA_ARGS__;             \
  BENCHMARK_CAPTURE(copyCeilingAllocating, name, id)->Unit(benchmark::kMillisecond) __VA_ARGS__

TAGWIRE_CASES(small_numbers_1M_in_100s, kSmallNumbers, ->Arg(0));
TAGWIRE_CASES(flat_container, kFlat, ->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000));
TAGWIRE_CASES(data_64MiB, kBigData, ->Arg(0));

// --- Node allocation: the pool against the heap --------------------------------------------------

// Sets the pool's threading mode for one benchmark and puts it back.
struct PoolMode {
  explicit PoolMode(bool multiThreaded) : saved(TLD::GetMultiThreaded()) {
    TLD::SetMultiThreaded(multiThreaded);
  }
  ~PoolMode() { TLD::SetMultiThreaded(saved); }
  bool saved;
};

// One node-sized block taken and given back, again and again: the pool's LIFO reuse against the
// heap's fast path. Only the class's allocation functions run, not the constructor.
void poolPair(benchmark::State& state, bool multiThreaded) {
  std::unique_ptr<PoolMode> mode;
  if (state.thread_index() == 0) mode = std::make_unique<PoolMode>(multiThreaded);
  for (auto _ : state) {
    void* block = TLD::operator new(sizeof(TLD));
    benchmark::DoNotOptimize(block);
    TLD::operator delete(block);
  }
}

void heapPair(benchmark::State& state) {
  for (auto _ : state) {
    void* block = ::operator new(sizeof(TLD));
    benchmark::DoNotOptimize(block);
    ::operator delete(block);
  }
}

// A batch of 1,000 blocks taken, then all given back: many blocks in flight, as when a tree is
// decoded and then freed. Time per block.
const int kBatch = 1000;

void poolBatch(benchmark::State& state, bool multiThreaded) {
  std::unique_ptr<PoolMode> mode;
  if (state.thread_index() == 0) mode = std::make_unique<PoolMode>(multiThreaded);
  std::vector<void*> blocks(kBatch);
  for (auto _ : state) {
    for (void*& block : blocks) block = TLD::operator new(sizeof(TLD));
    benchmark::DoNotOptimize(blocks.data());
    for (void* block : blocks) TLD::operator delete(block);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void heapBatch(benchmark::State& state) {
  std::vector<void*> blocks(kBatch);
  for (auto _ : state) {
    for (void*& block : blocks) block = ::operator new(sizeof(TLD));
    benchmark::DoNotOptimize(blocks.data());
    for (void* block : blocks) ::operator delete(block);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

// A whole node, constructed and destroyed: what `delete new TLD(tag, value)` costs.
void nodeNewDelete(benchmark::State& state, bool multiThreaded) {
  std::unique_ptr<PoolMode> mode;
  if (state.thread_index() == 0) mode = std::make_unique<PoolMode>(multiThreaded);
  for (auto _ : state) {
    TLD* node = new TLD(7, 0x1234u);
    benchmark::DoNotOptimize(node);
    delete node;
  }
}

BENCHMARK_CAPTURE(poolPair, multi_threaded_mode, true);
BENCHMARK_CAPTURE(poolPair, single_threaded_mode, false);
BENCHMARK(heapPair);
BENCHMARK_CAPTURE(poolBatch, multi_threaded_mode, true);
BENCHMARK_CAPTURE(poolBatch, single_threaded_mode, false);
BENCHMARK(heapBatch);
BENCHMARK_CAPTURE(nodeNewDelete, multi_threaded_mode, true);
BENCHMARK_CAPTURE(nodeNewDelete, single_threaded_mode, false);
// Two threads at once: only the locked mode may be shared between threads.
BENCHMARK_CAPTURE(poolPair, multi_threaded_mode, true)->Threads(2)->UseRealTime();
BENCHMARK(heapPair)->Threads(2)->UseRealTime();
BENCHMARK_CAPTURE(poolBatch, multi_threaded_mode, true)->Threads(2)->UseRealTime();
BENCHMARK(heapBatch)->Threads(2)->UseRealTime();

// --- Searches -------------------------------------------------------------------------------------

// Find of the node that comes last in search order: the last number of the last container of
// the one-million-node tree (a), and the innermost node of one million nested containers.
void findLast(benchmark::State& state) {
  Shape& shape = shapeFor(kSmallNumbers, 0);
  TLD* last = nullptr;
  shape.tree->GetPeerCount(&last);
  const unsigned tag = last->GetEmbeddedAt(last->GetEmbeddedCount() - 1).GetTag();
  const TLD* target = &last->GetEmbeddedAt(last->GetEmbeddedCount() - 1);
  // Tags repeat between containers; the search from the last container finds the same node first,
  // so give it a tag of its own for the whole-tree search.
  const_cast<TLD*>(target)->SetTag(0xFFFFFF);
  for (auto _ : state) {
    const TLD* found = shape.tree->Find(0xFFFFFF, 0);
    if (found != target) state.SkipWithError("wrong node");
    benchmark::DoNotOptimize(found);
  }
  const_cast<TLD*>(target)->SetTag(tag);
  state.counters["node"] =
      benchmark::Counter(static_cast<double>(shape.nodes),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void findDeepest(benchmark::State& state) {
  const unsigned depth = 1000000;
  TLD* inner = new TLD(0xFFFFFF, 1u);
  for (unsigned level = 0; level < depth; ++level) {
    TLD* outer = new TLD(level & 0xFF);
    outer->AddEmbedded(*inner, 1);
    inner = outer;
  }
  std::unique_ptr<TLD> root(inner);
  for (auto _ : state) {
    const TLD* found = root->Find(0xFFFFFF, 0);
    if (found == nullptr) state.SkipWithError("not found");
    benchmark::DoNotOptimize(found);
  }
  state.counters["node"] =
      benchmark::Counter(static_cast<double>(depth + 1),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(findLast)->Unit(benchmark::kMillisecond);
BENCHMARK(findDeepest)->Unit(benchmark::kMillisecond);

// FindReference collecting n matches: a container of n nodes that all carry the tag. The list of
// references is freed outside the timing.
void findReferences(benchmark::State& state) {
  const unsigned matches = static_cast<unsigned>(state.range(0));
  TLD root(1);
  TLD* last = nullptr;
  for (unsigned i = 0; i < matches; ++i) {
    TLD* node = new TLD(2, i);
    if (last == nullptr)
      root.AddEmbedded(*node, 1);
    else
      last->AddPeer(*node);
    last = node;
  }
  for (auto _ : state) {
    TLD* references = root.FindReference(2, 0xFFFFFFFF, 0);
    benchmark::DoNotOptimize(references);
    state.PauseTiming();
    delete references;
    state.ResumeTiming();
  }
  state.counters["match"] =
      benchmark::Counter(static_cast<double>(matches),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(findReferences)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
