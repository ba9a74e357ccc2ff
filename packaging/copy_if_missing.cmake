# cmake -DFROM=<file> -DTO=<file> -P copy_if_missing.cmake: copies FROM to TO
# unless TO exists, so a file the program has written since stays as it is.
if(NOT EXISTS "${TO}")
  file(COPY_FILE "${FROM}" "${TO}")
endif()
