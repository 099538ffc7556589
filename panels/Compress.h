// Buffer-to-buffer compression behind a small interface, and its bzip2 implementation over
// libbz2. The information servers send some answers bzip2-compressed.
#pragma once

#include <cstdint>

class ICompress {
public:
    // Each answers whether the library succeeded; *pDestLen holds the capacity of pDest on entry
    // and the bytes written on success.
    virtual bool Compress(std::uint8_t* pDest, std::uint32_t* pDestLen, const std::uint8_t* pSource,
                          std::uint32_t nSourceLen) = 0;
    // False for damaged data and for a result larger than *pDestLen.
    virtual bool Decompress(std::uint8_t* pDest, std::uint32_t* pDestLen, const std::uint8_t* pSource,
                            std::uint32_t nSourceLen) = 0;

protected:
    ~ICompress() = default;
};

class bzip2 final : public ICompress {
public:
    // Block size in hundreds of kilobytes (1-9), verbosity, work factor, small-memory mode.
    bzip2(int nBlockSize, int nVerbosity, int nWorkFactor, int nSmall)
        : m_nBlockSize(nBlockSize), m_nVerbosity(nVerbosity), m_nWorkFactor(nWorkFactor), m_nSmall(nSmall)
    {
    }
    bool Compress(std::uint8_t* pDest, std::uint32_t* pDestLen, const std::uint8_t* pSource,
                  std::uint32_t nSourceLen) override;
    bool Decompress(std::uint8_t* pDest, std::uint32_t* pDestLen, const std::uint8_t* pSource,
                    std::uint32_t nSourceLen) override;

    // The library's one instance: block size 6, verbosity 0, work factor 30, small-memory mode 0.
    static bzip2& Shared();

private:
    const int m_nBlockSize;
    const int m_nVerbosity;
    const int m_nWorkFactor;
    const int m_nSmall;
};
