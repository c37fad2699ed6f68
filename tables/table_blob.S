/* The generated decoding tables, embedded as read-only data. */
#if defined(_WIN32)
    .section .rdata,"dr"
#else
    .section .rodata
#endif
    .balign 64
    .globl velmorat_table_blob
velmorat_table_blob:
    .incbin "tables.bin"
    .balign 64
    .globl velmorat_fast_blob
velmorat_fast_blob:
    .incbin "fast.bin"
    .globl velmorat_fast_blob_end
velmorat_fast_blob_end:
    .byte 0
#if defined(__linux__) && defined(__ELF__)
    .section .note.GNU-stack,"",@progbits
#endif
