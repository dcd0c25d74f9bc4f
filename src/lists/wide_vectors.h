#pragma once
// Marks a function that scans every byte a run reads, on the run's own
// thread: it is built for processors with AVX2 and for the others, and the
// program picks one as it loads. Not under the sanitizers, whose runtime
// is not ready yet at that moment.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TABROOK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TABROOK_SANITIZED 1
#endif
#endif

#if defined(TABROOK_SANITIZED) || !defined(__x86_64__)
#define TABROOK_WIDE_VECTORS
#else
#define TABROOK_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#endif
