#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <QByteArray>

// Numbers written most significant byte first, as the binary swatch formats store them, into bytes
// whose size the writer works out beforehand: one allocation, and no per-byte append.
class BigEndianOut
{
public:
    explicit BigEndianOut(qsizetype size)
        : _bytes(size, Qt::Uninitialized), _at(reinterpret_cast<unsigned char*>(_bytes.data())),
          _end(_at + size)
    {
    }

    void put16(std::uint16_t value)
    {
        room(2);
        _at[0] = static_cast<unsigned char>(value >> 8);
        _at[1] = static_cast<unsigned char>(value & 0xFF);
        _at += 2;
    }

    void put32(std::uint32_t value)
    {
        put16(static_cast<std::uint16_t>(value >> 16));
        put16(static_cast<std::uint16_t>(value & 0xFFFF));
    }

    void put(const char* bytes, std::size_t count)
    {
        room(count);
        std::memcpy(_at, bytes, count);
        _at += count;
    }

    // The bytes, all of them written.
    QByteArray take()
    {
        if (_at != _end)
            throw std::logic_error("binary swatch writer: size worked out wrongly");
        return std::move(_bytes);
    }

private:
    void room(std::size_t count) const
    {
        if (static_cast<std::size_t>(_end - _at) < count)
            throw std::logic_error("binary swatch writer: size worked out wrongly");
    }

    QByteArray _bytes;
    unsigned char* _at;
    unsigned char* _end;
};
