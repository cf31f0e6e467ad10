# content_fail(TEXT): fails the check with TEXT printed as it is; a fatal
# error's own text is wrapped, which a test matching it could not read.
function(content_fail text)
  message("${text}")
  message(FATAL_ERROR "the content check fails")
endfunction()
