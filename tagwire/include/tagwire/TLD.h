// tagwire: one node of a tag-length-data tree, and the compact binary encoding of node chains.
//
// A TLD node carries a numeric tag, a length, and either a block of data bytes or a list of
// embedded (child) nodes. Nodes that share a parent, or stand side by side at the top of a tree,
// are chained as peers. A node owns every node after it in its chain and its whole embedded list;
// it owns its data only while TLD_OPTION_OWN_DATA is set in its local options.
//
// Errors are numbers of TLD_ERROR. Encode and Decode return them; every other operation reports
// through _throw, which throws the value (type TLD::TLD_ERROR) while TLD_OPTION_THROW is set in the
// global options (the initial state) and always for TLD_ERROR_NO_MEMORY, and otherwise lets the
// operation go on. An operation that returns a node reference hands back the shared null node
// after an error it did not throw; that node is shared by every caller and must not be written.
//
// Nesting depth: no operation of this class recurses along the tree. Clear, the destructor, Copy,
// Encode, Decode, the searches, the hidden-tag operations and Dump walk embedded lists with loops
// (and, where they need to come back up, a heap stack), so a tree nested 100,000 levels deep is
// built, encoded, decoded, searched, dumped and freed without exhausting the call stack. There is
// no depth limit other than memory.
//
// Threads: a tree carries no lock and is used by one thread at a time. Node memory comes from the
// class's own operator new and operator delete, which recycle node blocks through a free list
// guarded by a mutex, with a small cache per thread in front of it, while multi-threaded mode is
// on (the initial state), so separate trees may be built and freed on separate threads at once.
#ifndef TAGWIRE_TLD_H
#define TAGWIRE_TLD_H

#include <cstddef>
#include <iosfwd>
// Before the exported class: on Windows GCC also exports the type information of std::bad_alloc
// and std::exception from a file whose catch clauses name them when <new> comes after it.
#include <new>

#if defined(_WIN32)
#if defined(TAGWIRE_BUILDING)
#define TAGWIRE_API __declspec(dllexport)
#else
#define TAGWIRE_API __declspec(dllimport)
#endif
#else
#define TAGWIRE_API __attribute__((visibility("default")))
#endif

class TAGWIRE_API TLD {
 public:
  // Option bits. The same values serve as global options, per-node options and the flags of
  // the codec, search and read operations.
  enum TLD_OPTIONS {
    TLD_OPTION_REPORT_MISSING = 0x001,  // typed reads report a missing tag as TLD_ERROR_NOT_FOUND
    TLD_OPTION_OWN_DATA = 0x002,        // node: owns its data; Decode: decoded nodes copy their data
    TLD_OPTION_THROW = 0x004,           // global: _throw throws
    TLD_OPTION_LITTLE_ENDIAN = 0x008,   // node: number in the data is little-endian; codec: see below
    TLD_OPTION_PERMANENT = 0x010,       // global: always set
    TLD_OPTION_SINGLE_NODE = 0x020,     // Decode: only the first node, its body kept as data
    TLD_OPTION_NO_EMBEDDED = 0x100,     // searches do not descend into embedded lists
    TLD_OPTION_NO_PEERS = 0x200,        // searches do not walk on along the start node's chain
    TLD_OPTION_EXPLICIT_ENDIAN = 0x400  // codec: header byte order from TLD_OPTION_LITTLE_ENDIAN
  };

  // Error values; also the type of the thrown exception object.
  enum TLD_ERROR {
    TLD_ERROR_NONE = 0,
    TLD_ERROR_ASCII_MODE = 1,
    TLD_ERROR_LENGTH_SIZE = 2,
    TLD_ERROR_NOT_FOUND = 4,
    TLD_ERROR_OVERFLOW = 5,
    TLD_ERROR_SIZE_MISMATCH = 6,
    TLD_ERROR_NO_MEMORY = 7,
    TLD_ERROR_INVALID_ARGUMENT = 8,
    TLD_ERROR_NOT_REFERENCE = 9,
    TLD_ERROR_OUT_OF_RANGE = 10,
    TLD_ERROR_DATA_AND_EMBEDDED = 11
  };

  // Fields of the control byte, the first byte of every encoded node.
  enum TLD_CONTROL {
    TLD_CONTROL_ASCII = 0,          // bit 0: ASCII mode, never set by this library
    TLD_CONTROL_RESERVED = 1,       // bit 1: unused, written 0
    TLD_CONTROL_LENGTH_LENGTH = 2,  // bits 2-4: bytes of the length field minus one
    TLD_CONTROL_EMBEDDED = 3,       // bit 5: the node has embedded nodes instead of data
    TLD_CONTROL_TAG_LENGTH = 4      // bits 6-7: bytes of the tag field minus one
  };

  // --- Construction and destruction -------------------------------------------------------

  // An empty node. Not explicit: a tag converts to a node, as in TLD node = 5u;
  TLD(unsigned tag = 0);
  // A data node holding value in its minimal size in host byte order, as an owned copy.
  TLD(unsigned tag, unsigned value);
  TLD(unsigned tag, unsigned long long value, unsigned unused);
  // A data node of length bytes at data; length 0 gives a node without data. copy non-zero makes
  // an owned copy, otherwise the node refers to data, which must outlive it.
  TLD(unsigned tag, unsigned length, unsigned char* data, unsigned copy);
  // A data node holding the zero-terminated data (terminator excluded).
  TLD(unsigned tag, unsigned char* data, unsigned copy);
  TLD(unsigned tag, const char* text, unsigned copy);
  // Copies source and every node after it in its chain (Copy).
  TLD(const TLD& source, unsigned copyData = 1);
  // Frees the chain after this node and the embedded list (Clear).
  virtual ~TLD();

  // --- Numbers ------------------------------------------------------------------------------

  // Bytes needed for value: 1..8 (1 for 0).
  static unsigned CalculateMinimumSizeToStoreNumber(unsigned long long value);
  // Writes value in its minimal size at dest (room for 8 bytes needed); returns that size.
  static unsigned SetEndianNumber(unsigned char* dest, unsigned long long value, unsigned littleEndian);
  // Reads length bytes as an unsigned integer; above 8 reports TLD_ERROR_OVERFLOW and reads 8.
  // A null source reads as 0.
  static unsigned long long GetEndianNumber(unsigned char* source, unsigned length, unsigned littleEndian);
  // 1 on a little-endian host, else 0.
  static unsigned IsNativeEndianLittle();

  // --- Fields ------------------------------------------------------------------------------

  unsigned GetTag() const;
  void SetTag(unsigned tag);
  unsigned GetLength() const;
  // Stores the length only: data and lists stay as they are.
  void SetLength(unsigned length);
  unsigned char* GetData() const;
  // Refers to caller memory, not owned. Releases current data; deletes an embedded list and
  // reports TLD_ERROR_DATA_AND_EMBEDDED. The length is not changed.
  void SetData(unsigned char* data);
  // An owned copy of length bytes (zeros when source is null), followed by zeros up to capacity.
  // source must not point into this node's own data.
  void CopyData(unsigned char* source, unsigned length, unsigned capacity);
  unsigned IsAsciiMode() const;

  // Encoded sizes: control byte + tag + length field; plus the body; summed over the chain.
  unsigned GetHeaderLength() const;
  unsigned GetTLDLength() const;
  unsigned GetTLDAndPeerLength() const;

  unsigned GetLocalOption(TLD_OPTIONS option) const;
  // value 1 sets the bits of option; any other value clears them.
  void SetLocalOption(TLD_OPTIONS option, unsigned value);
  unsigned GetLocalOptions() const;
  void SetLocalOptions(unsigned options);

  // Frees the nodes after this one and the embedded list, releases the data, and sets tag and
  // length to 0. Options other than TLD_OPTION_OWN_DATA stay.
  void Clear();

  // --- Peer and embedded lists ---------------------------------------------------------------

  // Appends node (with the chain it heads) after the last node of this chain; the chain owns it.
  // A node already in this chain, this node itself, or a chain that shares a node with this one is
  // refused with TLD_ERROR_INVALID_ARGUMENT and nothing changes: the chain would own it twice.
  void AddPeer(TLD& node);
  TLD* GetPeer() const;
  // Index 0 is this node. Past the end: TLD_ERROR_OUT_OF_RANGE (null node when not throwing).
  TLD& GetPeerAt(unsigned index) const;
  // Nodes after this one; last receives the final node, or null when there is none.
  unsigned GetPeerCount(TLD** last) const;
  // Unlinks and returns the next node, or null; the caller owns it.
  TLD* RemovePeer();

  // Appends node (with its chain) to the embedded list; addLength 1 adds its encoded size to this
  // node's length. A node holding data reports TLD_ERROR_DATA_AND_EMBEDDED and drops the data.
  // This node, a chain through this node, or a node already in the list is refused first, with
  // TLD_ERROR_INVALID_ARGUMENT, and nothing changes.
  void AddEmbedded(TLD& node, unsigned addLength);
  TLD* GetEmbedded() const;
  TLD& GetEmbeddedAt(unsigned index) const;
  unsigned GetEmbeddedCount() const;
  // Unlinks and returns the first embedded node, or null; the caller owns it. The length is
  // lowered by its encoded size, to no less than 0.
  TLD* RemoveEmbedded();

  // Makes this node a copy of source and of every node after it in its chain, subtrees copied
  // node by node; copyData 1 copies data, otherwise the copies refer to the source's data. A source
  // that this node owns (a peer, an embedded node) is copied with its data whatever copyData says:
  // this node's old tree is freed once the copy is made.
  void Copy(const TLD& source, unsigned copyData);
  TLD& operator=(const TLD& source);
  // 1 when tag, length and data bytes are equal (both without data counts as equal).
  int operator==(const TLD& other);

  // --- Wire encoding ----------------------------------------------------------------------------

  // Encodes first, the nodes after it and all subtrees. *buffer null: allocates exactly
  // first.GetTLDAndPeerLength() bytes (the caller releases them with delete[]); otherwise the
  // caller's buffer of capacity size. size receives the bytes written (0 after a failure).
  // After a failure *buffer is null if Encode allocated it, else the caller's buffer start.
  // A container whose embedded list encodes to more bytes than its length is refused with
  // TLD_ERROR_OVERFLOW, to fewer with TLD_ERROR_SIZE_MISMATCH: the output would not decode.
  static TLD_ERROR Encode(TLD& first, unsigned char** buffer, unsigned& size, unsigned flags);
  // Decodes exactly size bytes. *node null: *node receives the new chain. Otherwise the decoded
  // top-level nodes are appended to (*node)'s embedded list, its length unchanged.
  static TLD_ERROR Decode(unsigned char* data, TLD** node, unsigned size, unsigned flags);

  // --- Searches and typed reads ------------------------------------------------------------------
  //
  // Search order: from this node along its chain; each node is compared, then (unless
  // TLD_OPTION_NO_EMBEDDED) its whole embedded list in the same order, then the search moves on to
  // the node's peer (with TLD_OPTION_NO_PEERS it stops after this node and its subtree; chains
  // inside embedded lists are still walked). Nodes before this one in its chain are never visited.

  // The first node with tag in search order, or null.
  const TLD* Find(unsigned tag, unsigned flags) const;
  // A new chain of reference nodes, one per match in search order, at most maximum of them
  // (0xFFFFFFFF: all), or null when there is none. The caller deletes the first reference, which
  // frees the references only. A reference node has the searched tag, the length of a node
  // address (sizeof(TLD*)) and the matching node's address as its data pointer, not owned.
  TLD* FindReference(unsigned tag, unsigned maximum, unsigned flags) const;
  // On the first node of a reference list: the node that the reference at index points at. Only
  // nodes made by FindReference are references; a node is recognised as one by its length alone,
  // so calling this on any other node with a data pointer of that length follows arbitrary memory.
  // Past the end: TLD_ERROR_OUT_OF_RANGE; a node that is not a reference (length other than the
  // size of an address, no data pointer, or data it owns): TLD_ERROR_NOT_REFERENCE. The null node
  // is returned when not throwing.
  TLD& GetTLDFromData(unsigned index) const;
  // The number held by the first node with tag, read in the byte order recorded in that node
  // (TLD_OPTION_LITTLE_ENDIAN); GetNumber returns its low 32 bits. 0 when there is no such node
  // (TLD_ERROR_NOT_FOUND reported with TLD_OPTION_REPORT_MISSING) and for a node without data.
  // More than 8 data bytes report TLD_ERROR_OVERFLOW and the first 8 are read.
  unsigned GetNumber(unsigned tag, unsigned flags) const;
  unsigned long long GetBigNumber(unsigned tag, unsigned flags) const;
  // The data of the first node with tag followed by a zero byte, or null when there is no such node
  // (TLD_ERROR_NOT_FOUND reported with TLD_OPTION_REPORT_MISSING) or it has no data. When the last
  // data byte is not zero the node's data is replaced by an owned copy with a zero byte after it;
  // the length stays, and referenced caller memory is never written to.
  const unsigned char* GetString(unsigned tag, unsigned flags);

  // --- Hidden subtrees -------------------------------------------------------------------------
  //
  // A hidden subtree is a node whose embedded list has been replaced by data holding the list's
  // encoding; it keeps its tag and length. flags go to Encode and Decode (byte order,
  // TLD_OPTION_OWN_DATA); the searches inside use no flags.

  // Hides the embedded list of the first node with tag. Nothing happens, with TLD_ERROR_NONE, when
  // there is no such node or it is not a container. An Encode error is returned with the node
  // unchanged. When the node's length disagrees with the encoded size the result is
  // TLD_ERROR_OVERFLOW (encoding longer) or TLD_ERROR_SIZE_MISMATCH (shorter) and the conversion
  // stands; the node's owned buffer then holds at least length bytes, zeros after the encoding.
  TLD_ERROR EncodeHiddenTag(unsigned tag, unsigned flags);
  // Reveals every data node with tag: its data is decoded into its embedded list. Passes repeat
  // while a pass revealed any node, so hidden subtrees inside hidden subtrees are revealed at every
  // level. A node whose data fails to decode, or decodes to a size other than its length, keeps its
  // data with its embedded bit set; the error is returned and nodes revealed before stay revealed.
  // Once a node that owns its data is revealed, TLD_OPTION_OWN_DATA is added to flags for the
  // rest of the call.
  TLD_ERROR DecodeHiddenTag(unsigned tag, unsigned flags);

  // --- Diagnostic dump ------------------------------------------------------------------------

  // Dump(0xFFFFFFFF, 0xFFFFFFFF, 1, out): this node, its chain and all subtrees, indented.
  void Dump(std::ostream& out) const;
  // One block of labelled lines per node, each line prefixed by level + 1 dashes. maxNodes: nodes
  // printed of each chain (0 prints one); maxDepth: embedded lists are printed while their parent's
  // depth is below it. indent non-zero: the level is the nesting depth. indent 0: every node is
  // printed at level 0 (one dash, "depth:" 0). Inconsistent states are flagged as "<ERROR: ...>"
  // texts. Afterwards the stream is in decimal with neither left nor right adjustment; its fill
  // character is the last one used ("0" after a hexadecimal data string, else a space).
  void Dump(unsigned maxNodes, unsigned maxDepth, unsigned indent, std::ostream& out) const;

  // --- Node memory and threads -----------------------------------------------------------------

  // Node blocks are recycled last in, first out within a thread: the block of the node deleted
  // last on a thread is the next one handed out on that thread. Blocks that pass between threads
  // keep no particular order. Blocks once used for nodes stay with the library until the process
  // ends; keeping one allocates nothing, so operator delete never fails, and a steady state of
  // creating and deleting nodes allocates nothing. Arrays of nodes are not pooled. A new block that
  // cannot be allocated throws TLD_ERROR_NO_MEMORY.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;
  // On (the initial state): the shared free list is locked and each thread keeps a small cache of
  // blocks, handed back to the shared list when the thread ends, so any number of threads may
  // create and delete nodes. Off: neither locks nor caches, and nodes must be created and deleted
  // on one thread. Set it once, before any node is created; it must not change while other threads
  // create or delete nodes.
  static void SetMultiThreaded(bool on);
  static bool GetMultiThreaded();

  // --- Options, errors, revision ------------------------------------------------------------

  static unsigned GetGlobalOptions();
  static void SetGlobalOptions(unsigned options);
  static unsigned GetGlobalOption(TLD_OPTIONS option);
  static void SetGlobalOption(TLD_OPTIONS option, unsigned value);
  static unsigned GetRevision();

  // A hook for the library's own sources: they specialise it in a header of their own to reach
  // a node's private state. It names none of them, holds nothing and exports nothing; callers
  // have no use for it.
  template <class Key>
  struct Access;

 protected:
  // Throws error when TLD_OPTION_THROW is set or error is TLD_ERROR_NO_MEMORY; otherwise returns
  // the shared null node, which every caller and thread share: it must never be written to. The
  // last three arguments are not used.
  static TLD& _throw(TLD_ERROR error, const char* file, unsigned line, const char* text);

  // Reads (set 0) or writes one field of control; a field outside 0..4 reports
  // TLD_ERROR_OUT_OF_RANGE and leaves control unchanged (value 0 when reading).
  static void _controlAdmin(TLD_CONTROL field, unsigned char& control, unsigned char& value, unsigned set);
  unsigned char _getTagLength() const;
  unsigned char _getLengthLength() const;
  unsigned char _getEmbedded() const;
  void _setTagLength(unsigned tag);
  void _setLengthLength(unsigned length);
  void _setEmbedded(unsigned embedded);

 private:
  void _initialize(unsigned tag, unsigned length, unsigned char* data, unsigned copy);
  // Writes the chain at node into *position, advancing it and written; capacity bounds written.
  static TLD_ERROR _encode(TLD* node, unsigned char** position, unsigned& written, unsigned capacity,
                           unsigned flags);
  static unsigned char* _new(unsigned size);
  static void _delete(unsigned char* block, unsigned isArray);
  // Search workers: Find is _findValue(this, tag, flags). _findReference appends up to
  // maximum - count references, in search order from start, to the chain that list heads.
  const TLD* _findValue(const TLD* start, unsigned tag, unsigned flags) const;
  void _findReference(const TLD& start, TLD& list, unsigned tag, unsigned flags, unsigned maximum,
                      unsigned& count) const;
  // Dump worker: the chain at node, its first node at nesting depth and indentation level.
  static void _dump(const TLD* node, unsigned maxNodes, unsigned depth, unsigned maxDepth, unsigned indent,
                    unsigned level, std::ostream& out);

  // Every constructor starts from these values; _buffer is written before it is read.
  unsigned char _control = 0;
  unsigned _tag = 0;
  unsigned _length = 0;
  unsigned char* _data = nullptr;
  unsigned char _buffer[32];
  unsigned char _inBuffer = 0;
  TLD* _embedded = nullptr;
  TLD* _peer = nullptr;
  unsigned _localOptions = 0;

  static unsigned _globalOptions;
  static bool _isMultiThreaded;
};

#endif  // TAGWIRE_TLD_H
