// Zeroed memory for a surface's pixels, starting on a cache-line boundary:
// rows whose stride is a multiple of 64 bytes then span no more lines than
// they must, which the capture and compare loops feel on every row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace orvix::device {

class PixelMemory {
 public:
  static constexpr std::align_val_t kAlignment{64};

  // Replaces the contents with `bytes` zero bytes; false (and empty) when
  // the memory cannot be had.
  bool Assign(size_t bytes) {
    m_bytes.reset();
    m_size = 0;
    m_bytes.reset(new (kAlignment, std::nothrow) uint8_t[bytes ? bytes : 1]());
    if (!m_bytes) return false;
    m_size = bytes;
    return true;
  }
  uint8_t* data() const { return m_bytes.get(); }
  size_t size() const { return m_size; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { ::operator delete[](p, kAlignment); }
  };
  std::unique_ptr<uint8_t[], Free> m_bytes;
  size_t m_size = 0;
};

}  // namespace orvix::device
