# record_call.S - the common body of every entry of the recording system
# library. An entry stub puts its table slot in %eax and jumps here with the
# caller's registers and stack untouched.
#
# Stores the slot, the six integer argument registers, the low halves of the
# eight vector argument registers and the eight words above the return
# address into fake_gl_record (layout: FakeGlCall in fake_gl_call.h), counts
# the call, runs the test's hook if one is set, and returns fake_gl_result in
# %rax. Reading words above the return address is safe: they lie in the
# caller's frames, which always extend that far.
	.text
	.p2align 4
	.globl fake_gl_record_call
	.hidden fake_gl_record_call
	.type fake_gl_record_call, @function
fake_gl_record_call:
	leaq	fake_gl_record(%rip), %r11
	movq	%rax, 0(%r11)
	incq	8(%r11)
	movq	%rdi, 16(%r11)
	movq	%rsi, 24(%r11)
	movq	%rdx, 32(%r11)
	movq	%rcx, 40(%r11)
	movq	%r8, 48(%r11)
	movq	%r9, 56(%r11)
	movq	%xmm0, 64(%r11)
	movq	%xmm1, 72(%r11)
	movq	%xmm2, 80(%r11)
	movq	%xmm3, 88(%r11)
	movq	%xmm4, 96(%r11)
	movq	%xmm5, 104(%r11)
	movq	%xmm6, 112(%r11)
	movq	%xmm7, 120(%r11)
	movq	8(%rsp), %r10
	movq	%r10, 128(%r11)
	movq	16(%rsp), %r10
	movq	%r10, 136(%r11)
	movq	24(%rsp), %r10
	movq	%r10, 144(%r11)
	movq	32(%rsp), %r10
	movq	%r10, 152(%r11)
	movq	40(%rsp), %r10
	movq	%r10, 160(%r11)
	movq	48(%rsp), %r10
	movq	%r10, 168(%r11)
	movq	56(%rsp), %r10
	movq	%r10, 176(%r11)
	movq	64(%rsp), %r10
	movq	%r10, 184(%r11)
	movq	fake_gl_hook(%rip), %r10
	testq	%r10, %r10
	jz	1f
	# The call pushed 8 bytes; 8 more keep the hook's stack 16-byte aligned.
	subq	$8, %rsp
	movq	%r11, %rdi
	call	*%r10
	addq	$8, %rsp
1:
	movq	fake_gl_result(%rip), %rax
	ret
	.size fake_gl_record_call, .-fake_gl_record_call

	.section .note.GNU-stack,"",@progbits
