/* The generated Unicode character data, embedded as read-only data. */
#if defined(_WIN32)
    .section .rdata,"dr"
#else
    .section .rodata
#endif
    .balign 64
    .globl velmorat_unicode_blob
velmorat_unicode_blob:
    .incbin "unicode.bin"
#if defined(__linux__) && defined(__ELF__)
    .section .note.GNU-stack,"",@progbits
#endif
