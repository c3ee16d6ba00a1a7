# record_call_win64.S - the common body of every entry of the recording
# system library built for 64-bit Windows. An entry stub puts its table slot
# in %eax and jumps here with the caller's registers and stack untouched.
#
# Fills fake_gl_record (layout: FakeGlCall in fake_gl_call.h) as the
# Microsoft x64 convention passes a call: integer_registers[0..3] are rcx,
# rdx, r8 and r9 (4 and 5 are zero), vector_registers[0..3] the low halves of
# xmm0 to xmm3 (4 to 7 are zero), stack_words the eight words above the
# return address: the caller's 32-byte home area, then the fifth argument
# and those after it. Counts the call, runs the test's hook if one is set,
# and returns fake_gl_result in %rax.
	.text
	.p2align 4
	.globl fake_gl_record_call
	.def fake_gl_record_call; .scl 2; .type 32; .endef
fake_gl_record_call:
	leaq	fake_gl_record(%rip), %r11
	movq	%rax, 0(%r11)
	incq	8(%r11)
	movq	%rcx, 16(%r11)
	movq	%rdx, 24(%r11)
	movq	%r8, 32(%r11)
	movq	%r9, 40(%r11)
	movq	$0, 48(%r11)
	movq	$0, 56(%r11)
	movq	%xmm0, 64(%r11)
	movq	%xmm1, 72(%r11)
	movq	%xmm2, 80(%r11)
	movq	%xmm3, 88(%r11)
	movq	$0, 96(%r11)
	movq	$0, 104(%r11)
	movq	$0, 112(%r11)
	movq	$0, 120(%r11)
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
	# The call pushed 8 bytes; 40 more give the hook its 32-byte home area
	# and a 16-byte aligned stack.
	subq	$40, %rsp
	movq	%r11, %rcx
	call	*%r10
	addq	$40, %rsp
1:
	movq	fake_gl_result(%rip), %rax
	ret
