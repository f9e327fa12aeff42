/*
 * Opens Qt file objects on the C library's stdin, stdout and stderr; the first failure leaves the
 * later ones unopened.
 */
#include "core/StandardStreams.h"

#include <cstdio>

StandardStreams::StandardStreams() = default;
StandardStreams::~StandardStreams() = default;

bool StandardStreams::open()
{
    return m_input.open(stdin, QIODevice::ReadOnly) && m_output.open(stdout, QIODevice::WriteOnly)
        && m_error.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
}
